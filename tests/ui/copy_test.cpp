// What a copy of the grid puts on the clipboard: the whole table with its names, a block
// exactly; and the text built in slices, as a large copy is, reads the same.
#include <QClipboard>
#include <QLabel>
#include <QMimeData>

#include "selectiontext.h"
#include "tally.h"
#include "uitest.h"

using namespace uitest;

class TestCopy : public QObject {
    Q_OBJECT

private slots:
    void copy_carriesWhatWasSelected_data();
    void copy_carriesWhatWasSelected();
    void copy_isUtf8TextForOtherPrograms();
    void textInSlices_isTheWholeText_data();
    void textInSlices_isTheWholeText();
    void smallCopy_isCompleteAfterOneStep();
};

namespace {

QString joined(const QList<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& row : rows) lines << row.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TestCopy::copy_carriesWhatWasSelected_data() {
    QTest::addColumn<QList<QRect>>("blocks");  // model cells; none: Ctrl+A
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("note");
    // The table of kDraws10: three draws, the statistics row and the footer.
    const QString whole = joined({
        {"序数", "号码", "01.02", "03.04", "05.06", "07.08", "09.10"},
        {"2024001", "01", "0", "1", "1", "1", "1"},
        {"2024002", "09", "1", "2", "2", "2", "0"},
        {"2024003", "04", "2", "0", "3", "3", "1"},
        {"30行统计", "", "1", "1", "0", "0", "1"},
        {"序数", "号码", "01.02", "03.04", "05.06", "07.08", "09.10"},
    });
    QTest::newRow("Ctrl+A: the whole table, with its header row and issue column")
        << QList<QRect>() << whole << "已复制 6 行 × 7 列";
    QTest::newRow("every cell selected as one block: the same")
        << QList<QRect>{QRect(0, 0, 6, 5)} << whole << "已复制 6 行 × 7 列";
    QTest::newRow("a block at the top left: exactly the block")
        << QList<QRect>{QRect(0, 0, 2, 2)} << "01\t0\n09\t1"
        << "已复制 2 行 × 2 列";
    QTest::newRow("every row of one column: that column alone")
        << QList<QRect>{QRect(2, 0, 1, 5)} << "1\n2\n0\n1\n03.04"
        << "已复制 5 行 × 1 列";
    QTest::newRow("all but one cell: the rectangle, that cell empty")
        << QList<QRect>{QRect(0, 0, 6, 4), QRect(0, 4, 5, 1)}
        << joined({{"01", "0", "1", "1", "1", "1"},
                   {"09", "1", "2", "2", "2", "0"},
                   {"04", "2", "0", "3", "3", "1"},
                   {"", "1", "1", "0", "0", "1"},
                   {"号码", "01.02", "03.04", "05.06", "07.08", ""}})
        << "已复制 5 行 × 6 列";
}

void TestCopy::copy_carriesWhatWasSelected() {
    QFETCH(QList<QRect>, blocks);
    QFETCH(QString, text);
    QFETCH(QString, note);
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    TallyGrid* grid = gridOf(window);
    grid->setFocus();
    const QAbstractItemModel* model = grid->model();
    if (blocks.isEmpty()) {
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    } else {
        grid->clearSelection();
        for (const QRect& r : blocks)
            grid->selectionModel()->select(QItemSelection(model->index(r.top(), r.left()),
                                                          model->index(r.bottom(), r.right())),
                                           QItemSelectionModel::Select);
    }
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);
    QCOMPARE(grid->selectedText(), text);
    auto* shown = grid->findChild<QLabel*>(QStringLiteral("copyNote"));
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->text(), note);
}

// Other programs ask for UTF-8 by either name; the headers are Chinese.
void TestCopy::copy_isUtf8TextForOtherPrograms() {
    MainFixture f;
    Tmain_& window = f.startWithTenDraws();
    TallyGrid* grid = gridOf(window);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QByteArray expected = grid->selectedText().toUtf8();
    QVERIFY(expected.startsWith("序数\t号码\t01.02"));
    QCOMPARE(data->data(QStringLiteral("text/plain;charset=utf-8")), expected);
    QCOMPARE(data->data(QStringLiteral("text/plain")), expected);
}

void TestCopy::textInSlices_isTheWholeText_data() {
    QTest::addColumn<bool>("wholeTable");
    QTest::addColumn<QList<QRect>>("blocks");  // table cells
    QTest::newRow("whole table") << true << QList<QRect>();
    QTest::newRow("one block") << false << QList<QRect>{QRect(1, 1, 3, 999)};
    QTest::newRow("two blocks apart")
        << false << QList<QRect>{QRect(1, 5, 1, 400), QRect(3, 700, 2, 2)};
}

// A deadline already past lets each step do its least, so the text comes in many slices.
void TestCopy::textInSlices_isTheWholeText() {
    QFETCH(bool, wholeTable);
    QFETCH(QList<QRect>, blocks);
    ravelo::Ttally tally;
    tally.setColCount(5);
    tally.setRowCount(1002);
    for (int r = 0; r < tally.rowCount(); ++r)
        for (int c = 0; c < tally.colCount(); ++c)
            tally.setCell(c, r, r == 0 ? "序数" : std::to_string(r * 7 + c));

    const std::vector<QRect> selected(blocks.cbegin(), blocks.cend());
    SelectionText whole(tally, selected, wholeTable);
    QVERIFY(whole.step(SelectionText::Deadline::max()));
    const QByteArray expected = whole.take();
    QVERIFY(!expected.isEmpty());

    SelectionText sliced(tally, selected, wholeTable);
    int steps = 1;
    while (!sliced.step(SelectionText::Deadline::min())) {
        QVERIFY(sliced.take().isEmpty());  // nothing before the end
        ++steps;
    }
    // Every selection here spans over 512 rows: three slices at least.
    QVERIFY2(steps >= 3, qPrintable(QString::number(steps)));
    QCOMPARE(sliced.take(), expected);

    // Read back as the text it stands for.
    const QStringList lines = QString::fromUtf8(expected).split(QLatin1Char('\n'));
    const QRect cells = whole.cells();
    QCOMPARE(lines.size(), cells.height());
    QCOMPARE(lines.first().count(QLatin1Char('\t')), cells.width() - 1);
    if (wholeTable)
        QCOMPARE(lines.first().section(QLatin1Char('\t'), 0, 0), QStringLiteral("序数"));
}

// A few rows come in the first step even when its time is up before it starts: a loaded
// machine must not leave a small copy waiting for the next slice.
void TestCopy::smallCopy_isCompleteAfterOneStep() {
    ravelo::Ttally tally;
    tally.setColCount(4);
    tally.setRowCount(12);
    for (int r = 0; r < tally.rowCount(); ++r)
        for (int c = 0; c < tally.colCount(); ++c) tally.setCell(c, r, std::to_string(r + c));
    SelectionText text(tally, {}, true);
    QVERIFY(text.step(SelectionText::Deadline::min()));
    QCOMPARE(text.take().count('\n'), 11);
}

RAVELO_UI_TEST_MAIN(TestCopy)
#include "copy_test.moc"
