// Adding draws through the window: a typed draw becomes the newest row and counts in the
// statistics, once; a paste is previewed and written on "确定" only; "撤销" gives the file
// back; a file changed meanwhile is not written over; the check's entries select rows.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <filesystem>

#include "drawcheckpanel.h"
#include "drawfilewatcher.h"
#include "pastepreview.h"
#include "support/fakeenv.h"
#include "uitest.h"

using namespace uitest;

class TestDrawEntry : public QObject {
    Q_OBJECT

private slots:
    void typedDraw_isTheNewestRowAndCountsInTheStatistics_once();
    void enter_addsAsTheButtonDoes();
    void refusedDraw_isNamedAndNothingWritten_data();
    void refusedDraw_isNamedAndNothingWritten();
    void paste_isPreviewedAndWrittenOnConfirm_data();
    void paste_isPreviewedAndWrittenOnConfirm();
    void fileSavedWhileThePreviewIsOpen_isNotWrittenOver();
    void undo_givesTheFileBack();
    void undoAfterAnEdit_keepsTheEdit();
    void check_namesLines_andAnEntrySelectsItsRow();
    void tab_goesThroughTheBarAndBackToTheTop();
    void openCheck_followsReloads_notKeptCycles();
};

namespace {

// The loads of the draw file from now on: each one makes the newest draw current.
struct LoadCount {
    explicit LoadCount(const Tmain_& window)
        : spy(gridOf(window)->tallyModel(), &TallyModel::currentRowSet) {}
    int operator()() const { return int(spy.count()); }
    QSignalSpy spy;
};

// The window over 10.dat with its three draws (04, 09, 01, newest first), 5 × 2 sequential.
Tmain_& startWithThreeDraws(MainFixture& f) {
    Tmain_& window = f.startWithTenDraws();
    [&] { QTRY_COMPARE(rowCount(window), 6); }();
    return window;
}

QLineEdit* field(const Tmain_& window, const char* name) {
    return control<QLineEdit>(window, name);
}

void saveByRename(const DataFolder& data, const QString& name, const QByteArray& bytes) {
    data.write(name + ".new", bytes);
    std::filesystem::rename(QFileInfo(data.file(name + ".new")).filesystemFilePath(),
                            QFileInfo(data.file(name)).filesystemFilePath());
}

}  // namespace

void TestDrawEntry::typedDraw_isTheNewestRowAndCountsInTheStatistics_once() {
    MainFixture f;
    Tmain_& window = startWithThreeDraws(f);
    Watched watched(window, f.data);
    watched.settle();  // the first cycle's own creation of the file
    // The next issue is offered.
    QCOMPARE(field(window, "DrawIssue")->text(), QStringLiteral("2024004"));
    const LoadCount loads(window);
    field(window, "DrawNumber")->setText(QStringLiteral("3"));
    f.click("DrawAdd");

    QCOMPARE(f.data.read("10.dat"), QByteArray("2024004 03\r\n") + kDraws10);
    QCOMPARE(rowCount(window), 7);
    // Row 4 is the newest draw: 03 hits 03.04; the statistics row counts it.
    QCOMPARE(rowTexts(window, 4), QStringList({"2024004", "03", "3", "0", "4", "4", "2"}));
    QCOMPARE(rowTexts(window, 5), QStringList({"30行统计", "", "1", "2", "0", "0", "1"}));
    QCOMPARE(field(window, "DrawIssue")->text(), QStringLiteral("2024005"));
    QVERIFY(field(window, "DrawNumber")->text().isEmpty());
    QVERIFY(control<QPushButton>(window, "DrawUndo")->isEnabled());
    // Shown by one load: the watcher, seeing the program's own write, adds none.
    watched.settle();
    QCOMPARE(loads(), 1);
    QVERIFY(f.watcher.boxes.empty());
}

void TestDrawEntry::enter_addsAsTheButtonDoes() {
    MainFixture f;
    Tmain_& window = startWithThreeDraws(f);
    QLineEdit* number = field(window, "DrawNumber");
    number->setFocus();
    QTest::keyClicks(number, QStringLiteral("10"));
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(f.data.read("10.dat"), QByteArray("2024004 10\r\n") + kDraws10);
    QCOMPARE(cellText(window, 0, 4), QStringLiteral("2024004"));
}

void TestDrawEntry::refusedDraw_isNamedAndNothingWritten_data() {
    QTest::addColumn<QString>("issue");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("reason");
    QTest::newRow("number above X") << "2024004"
                                    << "11"
                                    << "号码不在01到10之间";
    QTest::newRow("number missing") << "2024004"
                                    << ""
                                    << "号码应为一位或两位数字";
    QTest::newRow("issue of six characters") << "202400"
                                             << "03"
                                             << "期号应为7位";
    QTest::newRow("issue in the file") << "2024002"
                                       << "03"
                                       << "文件中已有这一期（第2行，号码09）";
    QTest::newRow("issue older than the newest") << "2023365"
                                                 << "03"
                                                 << "不比文件中最新的2024003期新，不能加在最前面";
}

void TestDrawEntry::refusedDraw_isNamedAndNothingWritten() {
    QFETCH(QString, issue);
    QFETCH(QString, number);
    QFETCH(QString, reason);
    MainFixture f;
    Tmain_& window = startWithThreeDraws(f);
    field(window, "DrawIssue")->setText(issue);
    field(window, "DrawNumber")->setText(number);
    f.click("DrawAdd");
    QCOMPARE(f.watcher.boxes.size(), std::size_t(1));
    QCOMPARE(f.watcher.boxes[0].caption, QStringLiteral("错误"));
    QVERIFY2(f.watcher.boxes[0].text.contains(reason), qPrintable(f.watcher.boxes[0].text));
    QCOMPARE(f.data.read("10.dat"), kDraws10);
    QCOMPARE(rowCount(window), 6);
    QVERIFY(!control<QPushButton>(window, "DrawUndo")->isEnabled());
}

void TestDrawEntry::paste_isPreviewedAndWrittenOnConfirm_data() {
    QTest::addColumn<bool>("byKey");  // Ctrl+V on the table, or the button
    QTest::addColumn<bool>("confirm");
    QTest::newRow("button, confirmed") << false << true;
    QTest::newRow("Ctrl+V on the table, confirmed") << true << true;
    QTest::newRow("button, cancelled") << false << false;
}

void TestDrawEntry::paste_isPreviewedAndWrittenOnConfirm() {
    QFETCH(bool, byKey);
    QFETCH(bool, confirm);
    MainFixture f;
    Tmain_& window = startWithThreeDraws(f);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("开奖公告\n第2024005期 ０７\n2024004\t3\n2024002,09\n2024006 12\n"));
    QStringList draws, refused;
    f.watcher.onDialog = [&](QDialog& dialog) {
        auto* preview = qobject_cast<PastePreview*>(&dialog);
        if (!preview) return;
        auto* table = preview->findChild<QTableWidget*>(QStringLiteral("draws"));
        for (int r = 0; r < table->rowCount(); ++r)
            draws << table->item(r, 0)->text() + ' ' + table->item(r, 1)->text();
        auto* left = preview->findChild<QTableWidget*>(QStringLiteral("refused"));
        for (int r = 0; r < left->rowCount(); ++r)
            refused << left->item(r, 0)->text() + ':' + left->item(r, 2)->text();
        confirm ? preview->accept() : preview->reject();
    };
    if (byKey) {
        // Shortcuts go to the focus widget of the active window.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        gridOf(window)->setFocus();
        QTest::keyClick(gridOf(window), Qt::Key_V, Qt::ControlModifier);
    } else {
        f.click("DrawPaste");
    }
    QCOMPARE(draws, QStringList({"2024005 07", "2024004 03"}));
    QCOMPARE(refused, QStringList({"4:文件中已有这一期（第2行，号码09）", "5:号码不在01到10之间"}));
    if (confirm) {
        QCOMPARE(f.data.read("10.dat"), QByteArray("2024005 07\r\n2024004 03\r\n") + kDraws10);
        QCOMPARE(rowCount(window), 8);
        QCOMPARE(cellText(window, 0, 5), QStringLiteral("2024005"));
    } else {
        QCOMPARE(f.data.read("10.dat"), kDraws10);
        QCOMPARE(rowCount(window), 6);
    }
    QVERIFY(f.watcher.boxes.empty());
}

void TestDrawEntry::fileSavedWhileThePreviewIsOpen_isNotWrittenOver() {
    MainFixture f;
    Tmain_& window = startWithThreeDraws(f);
    QGuiApplication::clipboard()->setText(QStringLiteral("2024004 03\n"));
    const QByteArray edited = QByteArray("2024004 05\r\n") + kDraws10;
    f.watcher.onDialog = [&](QDialog& dialog) {
        if (!qobject_cast<PastePreview*>(&dialog)) return;
        saveByRename(f.data, QStringLiteral("10.dat"), edited);  // the editor saves meanwhile
        dialog.accept();
    };
    f.click("DrawPaste");
    QCOMPARE(f.data.read("10.dat"), edited);
    QCOMPARE(f.watcher.boxes.size(), std::size_t(1));
    QVERIFY2(f.watcher.boxes[0].text.contains(QStringLiteral("已被其他程序改动，这次没有写入")),
             qPrintable(f.watcher.boxes[0].text));
    // Reloaded: the table shows the editor's draw.
    QCOMPARE(rowTexts(window, 4).mid(0, 2), QStringList({"2024004", "05"}));
    QVERIFY(!control<QPushButton>(window, "DrawUndo")->isEnabled());
}

void TestDrawEntry::undo_givesTheFileBack() {
    MainFixture f;
    const QByteArray gb = QByteArray("2024003 04 \xB1\xB8\xD7\xA2\n2024002 09\n2024001 01");
    f.writeSettings();
    f.data.write("10.dat", gb);  // GB18030, LF, no final break
    Tmain_& window = f.start();
    QTRY_COMPARE(rowCount(window), 6);
    const QList<QStringList> before = tableTexts(window);
    field(window, "DrawNumber")->setText(QStringLiteral("05"));
    f.click("DrawAdd");
    QCOMPARE(f.data.read("10.dat"), QByteArray("2024004 05\n") + gb);
    f.click("DrawUndo");
    QCOMPARE(f.data.read("10.dat"), gb);
    QCOMPARE(tableTexts(window), before);
    QVERIFY(!control<QPushButton>(window, "DrawUndo")->isEnabled());
    QVERIFY(f.watcher.boxes.empty());
}

void TestDrawEntry::undoAfterAnEdit_keepsTheEdit() {
    MainFixture f;
    Tmain_& window = startWithThreeDraws(f);
    field(window, "DrawNumber")->setText(QStringLiteral("05"));
    f.click("DrawAdd");
    const QByteArray edited = QByteArray("2024005 01\r\n2024004 05\r\n") + kDraws10;
    saveByRename(f.data, QStringLiteral("10.dat"), edited);
    f.click("DrawUndo");
    QCOMPARE(f.data.read("10.dat"), edited);
    QCOMPARE(f.watcher.boxes.size(), std::size_t(1));
    QVERIFY2(f.watcher.boxes[0].text.contains(QStringLiteral("不能撤销")),
             qPrintable(f.watcher.boxes[0].text));
    QCOMPARE(cellText(window, 0, 5), QStringLiteral("2024005"));
}

void TestDrawEntry::check_namesLines_andAnEntrySelectsItsRow() {
    MainFixture f;
    f.writeSettings();
    // Line 2 has a one-digit number, line 4 repeats line 1.
    f.data.write("10.dat", "2024004 03\r\n2024003 4\r\n2024002 09\r\n2024004 03\r\n2024001 01\r\n");
    Tmain_& window = f.start();
    QTRY_COMPARE(rowCount(window), 8);
    f.click("DrawCheck");
    auto* panel = window.findChild<DrawCheckPanel*>(QStringLiteral("DrawCheckPanel"));
    QVERIFY(panel && panel->isVisible());
    auto* entries = panel->findChild<QListWidget*>(QStringLiteral("entries"));
    QCOMPARE(entries->count(), 2);
    QVERIFY(entries->item(0)->text().startsWith(QStringLiteral("第2行 “2024003 4”：不足10个字符")));
    QVERIFY(entries->item(1)->text().contains(QStringLiteral("期号与第1行重复")));

    // Line 2 of five is table row 4; line 4 is row 2.
    for (const auto& [entry, row] : {std::pair{0, 4}, std::pair{1, 2}}) {
        const QRect rect = entries->visualItemRect(entries->item(entry));
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, rect.center());
        const QModelIndexList rows = gridOf(window)->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].row() + 1, row);
    }
    // The table itself reads every line as it stands.
    QCOMPARE(rowTexts(window, 4).mid(0, 2), QStringList({"2024003", "4"}));
}

void TestDrawEntry::tab_goesThroughTheBarAndBackToTheTop() {
    MainFixture f;
    Tmain_& window = startWithThreeDraws(f);
    field(window, "DrawNumber")->setText(QStringLiteral("05"));  // so that 撤销 can be reached
    f.click("DrawAdd");
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field(window, "DrawIssue")->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int k = 0; k < 7; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"DrawNumber", "DrawAdd", "DrawPaste", "DrawUndo", "DrawCheck",
                                 "LabeledEdit1", "Button1"}));
}

void TestDrawEntry::openCheck_followsReloads_notKeptCycles() {
    DataFolder data;
    BoxWatcher watcher;
    data.write("set.ini", kSettings10);
    data.write("10.dat", kDraws10);
    ravelo::testing::FakeEnv env;
    env.ageNs = 10'000'000'000;  // files written long ago: a cycle may keep the rows
    Tmain_ window(env, data.fsPath());
    window.resize(900, 500);
    window.show();
    QTRY_COMPARE(rowCount(window), 6);
    control<QAbstractButton>(window, "DrawCheck")->click();
    auto* entries = window.findChild<QListWidget*>(QStringLiteral("entries"));
    QCOMPARE(entries->count(), 0);

    // A cycle that keeps the rows (as every resize does) reads nothing more.
    const int reads = env.reads;
    control<QAbstractButton>(window, "Button1")->click();
    QCOMPARE(env.reads, reads);
    // A reload of a changed file brings the check up to date.
    data.write("10.dat", QByteArray("2024004 7\r\n") + kDraws10);
    control<QAbstractButton>(window, "Button1")->click();
    QCOMPARE(rowCount(window), 7);
    QCOMPARE(entries->count(), 1);
    QVERIFY(watcher.boxes.empty());
}

RAVELO_UI_TEST_MAIN(TestDrawEntry)
#include "drawentry_test.moc"
