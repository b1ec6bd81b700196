// The main window as a user meets it: start-up over a data folder, the fields, the
// confirm cycle with its boxes, resizing, the clock, the grid's behaviour.
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>

#include "hlp.h"
#include "uitest.h"

using namespace uitest;

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startUp_fillsTableWithoutAnyAction_data();
    void startUp_fillsTableWithoutAnyAction();
    void startUp_withoutSettings_usesDefaultsAndStoresThem();
    void confirmTwice_givesTheSameTable();
    void fields_enteredByTab_selectNothing();
    void window_fontColoursAndStatusBand();
    void typing_keepsOnlyTwoDigits_data();
    void typing_keepsOnlyTwoDigits();
    void storedX123_isShownWhole_andRejected();
    void rejectedLayout_warnsOncePerCycle();
    void resizesDuringWarning_neverStackBoxes_andRunOnceMore();
    void pastedNonNumber_showsErrorBox_windowStillWorks();
    void resize_neverBelowMinimum_andRelaysTheColumns();
    void clock_showsDateWeekdayAndTime();
    void controls_keepTheirPlaceTextAndHint_data();
    void controls_keepTheirPlaceTextAndHint();
    void controls_tabOrder();
    void imageButtons_repeatFireWithHandCursor();
    void grid_showsNewestRowsAtTheBottom();
    void grid_fixedRowAndColumnStayInView();
    void grid_isReadOnly_andNotResizable();
    void grid_copiesSelectionAsTabSeparatedText();
    void helpButton_showsHelpWindowModally();
};

void TestMainWindow::startUp_fillsTableWithoutAnyAction_data() {
    QTest::addColumn<QByteArray>("settings");  // empty: no set.ini
    QTest::addColumn<QString>("drawFile");
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("sequential");
    QTest::addColumn<QList<QStringList>>("table");

    const QStringList header10{"序数", "号码", "01.02", "03.04", "05.06", "07.08", "09.10"};
    QTest::newRow("stored sequential 10 with three draws")
        << kSettings10 << "10.dat" << kDraws10 << QStringList{"10", "5", "2"} << true
        << QList<QStringList>{header10,
                              {"2024001", "01", "0", "1", "1", "1", "1"},
                              {"2024002", "09", "1", "2", "2", "2", "0"},
                              {"2024003", "04", "2", "0", "3", "3", "1"},
                              {"30行统计", "", "1", "1", "0", "0", "1"},
                              header10};
    QTest::newRow("stored interval 10 with one draw")
        << QByteArray("[Ravelo]\r\nX=10\r\nMode_1=5\r\nMode_2=2\r\nR1=0\r\n") << "10.dat"
        << QByteArray("2024001 06\r\n") << QStringList{"10", "5", "2"} << false
        << QList<QStringList>{{"序数", "号码", "01.06", "02.07", "03.08", "04.09", "05.10"},
                              {"2024001", "06", "0", "1", "1", "1", "1"},
                              {"30行统计", "", "1", "0", "0", "0", "0"},
                              {"序数", "号码", "01.06", "02.07", "03.08", "04.09", "05.10"}};
    QTest::newRow("R1 of 2 chooses interval, empty draw file")
        << QByteArray("[Ravelo]\r\nX=12\r\nMode_1=3\r\nMode_2=4\r\nR1=2\r\n") << "12.dat"
        << QByteArray() << QStringList{"12", "3", "4"} << false
        << QList<QStringList>{{"序数", "号码", "01.04.07.10", "02.05.08.11", "03.06.09.12"},
                              {"", "", "", "", ""}};
    QTest::newRow("no settings, draw file of the default X")
        << QByteArray() << "10.dat" << QByteArray("2024001 10\r\n") << QStringList{"10", "5", "2"}
        << true
        << QList<QStringList>{header10,
                              {"2024001", "10", "1", "1", "1", "1", "0"},
                              {"30行统计", "", "0", "0", "0", "0", "1"},
                              header10};
}

void TestMainWindow::startUp_fillsTableWithoutAnyAction() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, drawFile);
    QFETCH(QByteArray, draws);
    QFETCH(QStringList, fields);
    QFETCH(bool, sequential);
    QFETCH(QList<QStringList>, table);

    MainFixture f;
    if (!settings.isEmpty()) f.data.write("set.ini", settings);
    f.data.write(drawFile, draws);
    Tmain_& window = f.start();

    QCOMPARE(control<QLineEdit>(window, "LabeledEdit1")->text(), fields[0]);
    QCOMPARE(control<QLineEdit>(window, "LabeledEdit2")->text(), fields[1]);
    QCOMPARE(control<QLineEdit>(window, "LabeledEdit3")->text(), fields[2]);
    QCOMPARE(control<QRadioButton>(window, "RButton1")->isChecked(), sequential);
    QCOMPARE(control<QRadioButton>(window, "RButton2")->isChecked(), !sequential);
    QCOMPARE(tableTexts(window), table);
    QVERIFY(f.watcher.boxes.empty());
}

void TestMainWindow::startUp_withoutSettings_usesDefaultsAndStoresThem() {
    MainFixture f;
    Tmain_& window = f.start();

    QVERIFY(f.data.exists("10.dat"));
    QCOMPARE(f.data.read("10.dat"), QByteArray());
    QCOMPARE(rowTexts(window, 0),
             (QStringList{"序数", "号码", "01.02", "03.04", "05.06", "07.08", "09.10"}));
    QCOMPARE(rowCount(window), 2);
    const QByteArray ini = f.data.read("set.ini");
    QVERIFY2(ini.contains("X=10") && ini.contains("Mode_1=5") && ini.contains("Mode_2=2") &&
                 ini.contains("R1=1"),
             ini.constData());
}

void TestMainWindow::confirmTwice_givesTheSameTable() {
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();

    f.click("Button1");
    const QList<QStringList> first = tableTexts(window);
    f.click("Button1");
    QCOMPARE(tableTexts(window), first);
    QCOMPARE(first.size(), 6);
    QCOMPARE(f.data.read("10.dat"), kDraws10);
}

void TestMainWindow::fields_enteredByTab_selectNothing() {
    MainFixture f;
    Tmain_& window = f.start();
    for (const char* name : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3"}) {
        auto* edit = control<QLineEdit>(window, name);
        QVERIFY(!edit->text().isEmpty());
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &entered);
        QVERIFY2(!edit->hasSelectedText(), name);
    }
}

void TestMainWindow::window_fontColoursAndStatusBand() {
    MainFixture f;
    Tmain_& window = f.start();
    QCOMPARE(window.font().pixelSize(), 13);
    QCOMPARE(window.font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(255, 255, 255));

    auto* band = control<QWidget>(window, "RzPanel3");
    QCOMPARE(band->parentWidget(), control<QWidget>(window, "RzPanel2"));
    QCOMPARE(band->geometry().bottom(), band->parentWidget()->height() - 1);
    band->layout()->activate();
    auto* caption = control<QLabel>(window, "Label1");
    QCOMPARE(caption->parentWidget(), band);
    QCOMPARE(caption->pos(), QPoint(12, 7));
    QVERIFY(!caption->text().isEmpty());
    QCOMPARE(caption->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(gridOf(window)->geometry(),
             QRect(0, 0, window.width(), band->parentWidget()->height() - 30));
}

void TestMainWindow::typing_keepsOnlyTwoDigits_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");  // '\b' stands for backspace
    QTest::addColumn<QString>("after");

    QTest::newRow("a letter does nothing") << "LabeledEdit1"
                                           << ""
                                           << "a"
                                           << "";
    QTest::newRow("letters and signs between digits") << "LabeledEdit2"
                                                      << ""
                                                      << "1x-+ .2"
                                                      << "12";
    QTest::newRow("a third digit is dropped") << "LabeledEdit3"
                                              << ""
                                              << "123"
                                              << "12";
    QTest::newRow("backspace deletes") << "LabeledEdit1"
                                       << "36"
                                       << "\b"
                                       << "3";
    QTest::newRow("backspace, then a digit again") << "LabeledEdit2"
                                                   << "36"
                                                   << "\b7"
                                                   << "37";
    QTest::newRow("a full field takes nothing more") << "LabeledEdit1"
                                                     << "10"
                                                     << "5"
                                                     << "10";
    QTest::newRow("backspace shortens a stored long text") << "LabeledEdit1"
                                                           << "123"
                                                           << "\b"
                                                           << "12";
}

void TestMainWindow::typing_keepsOnlyTwoDigits() {
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);

    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    auto* edit = control<QLineEdit>(window, field.toLatin1().constData());
    edit->setText(before);
    edit->setCursorPosition(int(before.size()));
    const QList<QStringList> table = tableTexts(window);
    for (const QChar ch : typed) {
        if (ch == QLatin1Char('\b'))
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(ch));
    }
    QCOMPARE(edit->text(), after);
    // Typing only edits the field: no cycle runs until Enter or "确定".
    QCOMPARE(tableTexts(window), table);
    QCOMPARE(f.data.read("set.ini"), kSettings10);
    QVERIFY(f.watcher.boxes.empty());
}

void TestMainWindow::storedX123_isShownWhole_andRejected() {
    MainFixture f;
    f.data.write("set.ini", "[Ravelo]\r\nX=123\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n");
    Tmain_& window = f.start();

    QCOMPARE(control<QLineEdit>(window, "LabeledEdit1")->text(), QStringLiteral("123"));
    QVERIFY(f.data.exists("123.dat"));
    QCOMPARE(f.watcher.boxes.size(), size_t(1));
    QCOMPARE(f.watcher.boxes[0].caption, QStringLiteral("错误"));
    QCOMPARE(f.data.read("set.ini"),
             QByteArray("[Ravelo]\r\nX=123\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n"));
}

void TestMainWindow::rejectedLayout_warnsOncePerCycle() {
    MainFixture f;
    f.data.write("set.ini", "[Ravelo]\r\nX=12\r\nMode_1=5\r\nMode_2=2\r\nR1=1\r\n");
    Tmain_& window = f.start();

    QCOMPARE(f.watcher.boxes.size(), size_t(1));
    const ShownBox& box = f.watcher.boxes[0];
    QCOMPARE(box.caption, QStringLiteral("错误"));
    QCOMPARE(box.text, QStringLiteral("1．X数值请设置在10~50内。\n2．模式2个数相乘必须等于X。"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY(!box.hasOwner);

    f.click("Button1");
    QCOMPARE(f.watcher.boxes.size(), size_t(2));
    // Still the table of before: its header and the one empty row of the new 12.dat.
    QCOMPARE(rowCount(window), 2);
    QCOMPARE(f.watcher.mostOpenAtOnce, 1);
}

void TestMainWindow::resizesDuringWarning_neverStackBoxes_andRunOnceMore() {
    MainFixture f;
    f.writeSettings();
    Tmain_& window = f.start();
    QVERIFY(f.watcher.boxes.empty());

    control<QLineEdit>(window, "LabeledEdit1")->setText(QStringLiteral("9"));
    int resizingBoxes = 1;
    f.watcher.whileBoxOpen = [&](QMessageBox&) {
        if (resizingBoxes-- <= 0) return;
        for (int step = 1; step <= 3; ++step) window.resize(900 + 20 * step, 500 + step);
    };
    f.click("Button1");

    // The cycle's box, during which three resizes came, then one more cycle for them.
    QCOMPARE(f.watcher.boxes.size(), size_t(2));
    QCOMPARE(f.watcher.mostOpenAtOnce, 1);
    QCOMPARE(window.size(), QSize(960, 503));
    QVERIFY(f.data.exists("9.dat"));
}

void TestMainWindow::pastedNonNumber_showsErrorBox_windowStillWorks() {
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();

    auto* edit = control<QLineEdit>(window, "LabeledEdit2");
    QApplication::clipboard()->setText(QStringLiteral("a"));
    edit->selectAll();
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("a"));
    f.click("Button1");

    QCOMPARE(f.watcher.boxes.size(), size_t(1));
    const ShownBox& box = f.watcher.boxes[0];
    QCOMPARE(box.caption, QStringLiteral("Ravelo"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains(QStringLiteral("'a' 不是有效的整数值")), qPrintable(box.text));
    QCOMPARE(f.data.read("set.ini"), kSettings10);

    edit->setText(QStringLiteral("5"));
    f.click("Button1");
    QCOMPARE(f.watcher.boxes.size(), size_t(1));
    QCOMPARE(rowCount(window), 6);
    QCOMPARE(cellText(window, 3, 3), QStringLiteral("0"));
}

void TestMainWindow::resize_neverBelowMinimum_andRelaysTheColumns() {
    MainFixture f;
    f.writeSettings();
    Tmain_& window = f.start(QSize(1000, 600));
    QCOMPARE(window.tally().colWidth(2), (1000 - 65 - 35 - 5 - 20) / 5);

    window.resize(400, 200);
    QCOMPARE(window.size(), QSize(750, 380));
    QCOMPARE(window.minimumSize(), QSize(750, 380));
    // With a table 750 pixels wide, five groups are 125 wide.
    QCOMPARE(window.tally().colWidth(2), 125);
    QCOMPARE(gridOf(window)->horizontalHeader()->sectionSize(1), 125);
}

void TestMainWindow::clock_showsDateWeekdayAndTime() {
    MainFixture f;
    Tmain_& window = f.start();
    auto* clock = control<QLabel>(window, "Label2");
    QCOMPARE(clock->text(), QString());

    window.Timer1Timer();
    const QRegularExpression format(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\S+) ([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
    const QRegularExpressionMatch match = format.match(clock->text());
    QVERIFY2(match.hasMatch(), qPrintable(clock->text()));
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    QCOMPARE(match.captured(4), QLocale::system().dayName(date.dayOfWeek()));

    auto* band = control<QWidget>(window, "RzPanel3");
    band->layout()->activate();
    QCOMPARE(clock->geometry().right() + 1, band->width() - 14);
    QCOMPARE(control<QTimer>(window, "Timer1")->interval(), 1000);
    QVERIFY(control<QTimer>(window, "Timer1")->isActive());
}

void TestMainWindow::controls_keepTheirPlaceTextAndHint_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("handCursor");

    QTest::newRow("btn_open") << "btn_open" << QRect(12, 14, 23, 22) << ""
                              << "打开" << true;
    QTest::newRow("btn_help") << "btn_help" << QRect(41, 14, 23, 22) << ""
                              << "帮助" << true;
    QTest::newRow("LabeledEdit1") << "LabeledEdit1" << QRect(180, 14, 26, 22) << ""
                                  << "" << false;
    QTest::newRow("LabeledEdit2") << "LabeledEdit2" << QRect(275, 14, 26, 22) << ""
                                  << "" << false;
    QTest::newRow("LabeledEdit3") << "LabeledEdit3" << QRect(330, 14, 26, 22) << ""
                                  << "" << false;
    QTest::newRow("RButton1") << "RButton1" << QRect(376, 16, 49, 18) << "顺序"
                              << "" << false;
    QTest::newRow("RButton2") << "RButton2" << QRect(439, 16, 49, 18) << "间隔"
                              << "" << false;
    QTest::newRow("Button1") << "Button1" << QRect(510, 13, 60, 25) << "确定"
                             << "" << true;
}

void TestMainWindow::controls_keepTheirPlaceTextAndHint() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, handCursor);

    MainFixture f;
    Tmain_& window = f.start();
    QCOMPARE(window.windowTitle(), QStringLiteral("Ravelo"));
    auto* band = control<QWidget>(window, "RzPanel1");
    QCOMPARE(band->geometry(), QRect(0, 0, window.width(), 50));
    QCOMPARE(control<QWidget>(window, "RzPanel3")->height(), 30);

    auto* widget = control<QWidget>(window, name.toLatin1().constData());
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), band);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(widget->toolTip(), hint);
    QCOMPARE(widget->cursor().shape() == Qt::PointingHandCursor, handCursor);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(button->text(), text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->alignment(), Qt::AlignCenter);
        const QString caption = name == "LabeledEdit1"   ? "X="
                                : name == "LabeledEdit2" ? "模式="
                                                         : "×";
        const int spacing = name == "LabeledEdit3" ? 10 : 3;
        QLabel* label = nullptr;
        for (QLabel* candidate : band->findChildren<QLabel*>())
            if (candidate->buddy() == edit) label = candidate;
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->geometry().right() + 1 + spacing, geometry.left());
    }
}

void TestMainWindow::controls_tabOrder() {
    MainFixture f;
    Tmain_& window = f.start();
    const char* const order[] = {"LabeledEdit1", "Button1",  "LabeledEdit2",
                                 "LabeledEdit3", "RButton1", "RButton2"};
    QWidget* widget = control<QWidget>(window, order[0]);
    for (const char* name : order) {
        QCOMPARE(widget->objectName(), QLatin1String(name));
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus));
    }
}

void TestMainWindow::imageButtons_repeatFireWithHandCursor() {
    MainFixture f;
    Tmain_& window = f.start();
    for (const char* name : {"btn_open", "btn_help"}) {
        auto* button = control<QToolButton>(window, name);
        QVERIFY(button->autoRaise());
        QVERIFY(button->autoRepeat());
        QCOMPARE(button->autoRepeatDelay(), 400);
        QCOMPARE(button->autoRepeatInterval(), 100);
        const QIcon icon = button->icon();
        const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(16, 16, QIcon::Disabled).toImage();
        QVERIFY(!normal.isNull());
        QVERIFY(normal != disabled);
    }
}

void TestMainWindow::grid_showsNewestRowsAtTheBottom() {
    MainFixture f;
    f.writeSettings();
    QByteArray draws;
    for (int k = 300; k >= 1; --k)
        draws += QByteArray::number(2024000 + k) + ' ' +
                 QByteArray::number(k % 10 + 1).rightJustified(2, '0') + "\r\n";
    f.data.write("10.dat", draws);
    Tmain_& window = f.start();
    QCoreApplication::processEvents();

    TallyGrid* grid = gridOf(window);
    QCOMPARE(rowCount(window), 303);
    QCOMPARE(window.tally().currentRow(), 302);
    QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
    QVERIFY(grid->verticalScrollBar()->maximum() > 0);
    QVERIFY(!grid->cellRect(1, 302).isEmpty());
    QVERIFY(grid->cellRect(1, 1).isEmpty());
}

void TestMainWindow::grid_fixedRowAndColumnStayInView() {
    MainFixture f;
    f.writeSettings();
    QByteArray draws;
    for (int k = 100; k >= 1; --k) draws += QByteArray::number(2024000 + k) + " 07\r\n";
    f.data.write("10.dat", draws);
    Tmain_& window = f.start(QSize(1400, 600));
    // A rejected layout keeps the wide columns of before: now they overflow the grid.
    control<QLineEdit>(window, "LabeledEdit1")->setText(QStringLiteral("9"));
    window.resize(750, 380);
    QCOMPARE(window.tally().colWidth(6), (1400 - 65 - 35 - 5 - 20) / 5);
    QCOMPARE(rowCount(window), 2);  // the new, empty 9.dat
    control<QLineEdit>(window, "LabeledEdit1")->setText(QStringLiteral("10"));
    control<QLineEdit>(window, "LabeledEdit2")->setText(QStringLiteral("9"));  // rejected too
    f.click("Button1");
    QCOMPARE(rowCount(window), 103);

    TallyGrid* grid = gridOf(window);
    QScrollBar* across = grid->horizontalScrollBar();
    QVERIFY(across->maximum() > 0);
    across->setValue(across->maximum());
    grid->verticalScrollBar()->setValue(40);

    QCOMPARE(grid->cellRect(0, 0).topLeft(), QPoint(0, 0));
    QCOMPARE(grid->cellRect(0, 50).left(), 0);  // column 0 of a row in view
    QCOMPARE(grid->cellRect(6, 0).top(), 0);    // row 0 above the last column
    QVERIFY(!grid->cellRect(6, 50).isEmpty());
    QVERIFY(grid->cellRect(2, 50).isEmpty());  // scrolled away to the left
    QVERIFY(grid->cellRect(6, 1).isEmpty());   // and upwards
    QCOMPARE(f.watcher.mostOpenAtOnce, 1);
}

void TestMainWindow::grid_isReadOnly_andNotResizable() {
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    TallyGrid* grid = gridOf(window);

    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QModelIndex index = grid->model()->index(0, 1);
    QVERIFY(!(grid->model()->flags(index) & Qt::ItemIsEditable));
    QVERIFY(grid->model()->flags(index) & Qt::ItemIsSelectable);
    for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
        for (int s = 0; s < header->count(); ++s)
            QCOMPARE(header->sectionResizeMode(s), QHeaderView::Fixed);
    }
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 18);
    QCOMPARE(grid->horizontalHeader()->height(), 18);
    QCOMPARE(grid->verticalHeader()->width(), 65);
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), 35);
    QVERIFY(grid->showGrid());
}

void TestMainWindow::grid_copiesSelectionAsTabSeparatedText() {
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    TallyGrid* grid = gridOf(window);

    // Table columns 1 and 2 of the draw rows 1 and 2.
    const QAbstractItemModel* model = grid->model();
    grid->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, 1)),
                                   QItemSelectionModel::ClearAndSelect);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("01\t0\n09\t1"));
}

void TestMainWindow::helpButton_showsHelpWindowModally() {
    MainFixture f;
    Tmain_& window = f.start();
    Thelp help;
    window.setHelpWindow(&help);
    QVERIFY(help.isHidden());

    int shown = 0;
    f.watcher.onDialog = [&](QDialog& dialog) {
        QCOMPARE(&dialog, static_cast<QDialog*>(&help));
        QVERIFY(dialog.isVisible());
        ++shown;
        dialog.accept();
    };
    f.click("btn_help");
    QCOMPARE(shown, 1);
    QVERIFY(help.isHidden());
    f.click("btn_help");
    QCOMPARE(shown, 2);
}

RAVELO_UI_TEST_MAIN(TestMainWindow)
#include "mainwindow_test.moc"
