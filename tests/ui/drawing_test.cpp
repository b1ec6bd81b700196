// How the grid paints the table: colours of every kind of cell, read back from the real
// grid rendered to an image.
#include <QHeaderView>
#include <QPainter>
#include <QToolTip>

#include "uitest.h"

using namespace uitest;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kHeaderBlue(0, 102, 204);
const QColor kSkyBlue(166, 202, 240);
const QColor kStripeBlue(215, 228, 242);
const QColor kHitBlue(51, 153, 255);
const QColor kSilver(192, 192, 192);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The cell's area without its grid line, in the rendered image.
QImage cellImage(const QImage& grid, const QRect& withLine) {
    return grid.copy(withLine.adjusted(0, 0, -1, -1));
}

// The cell's text colour: the pixel that differs most from the background.
QColor farthestColour(const QImage& cell, const QColor& background) {
    QColor farthest = background;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QColor pixel = cell.pixelColor(x, y);
            if (distance(pixel, background) > distance(farthest, background)) farthest = pixel;
        }
    return farthest;
}

}  // namespace

class TestDrawing : public QObject {
    Q_OBJECT

private slots:
    void cell_isPaintedByItsKind_data();
    void cell_isPaintedByItsKind();
    void beforeFirstCycle_twoRowsPaintedAsEmptyTable();
    void selectedCell_looksAsUnselected();
    void narrowColumn_textShownWhole_andInItsTooltip_data();
    void narrowColumn_textShownWhole_andInItsTooltip();
};

void TestDrawing::cell_isPaintedByItsKind_data() {
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("textColour");  // invalid: the cell shows no text

    // Three draws: rows 1 to 3, the statistics row 4, the footer row 5.
    const QByteArray three = kDraws10;
    QTest::newRow("corner") << three << 0 << 0 << "序数" << kHeaderBlue << kWhite;
    QTest::newRow("header of number column") << three << 1 << 0 << "号码" << kHeaderBlue << kWhite;
    QTest::newRow("group header") << three << 2 << 0 << "01.02" << kHeaderBlue << kWhite;
    QTest::newRow("footer, column 0") << three << 0 << 5 << "序数" << kHeaderBlue << kWhite;
    QTest::newRow("footer group") << three << 6 << 5 << "09.10" << kHeaderBlue << kWhite;
    QTest::newRow("statistics title") << three << 0 << 4 << "30行统计" << kSkyBlue << kBlack;
    QTest::newRow("statistics number column") << three << 1 << 4 << "" << kSkyBlue << QColor();
    QTest::newRow("statistics count") << three << 2 << 4 << "1" << kSkyBlue << kBlack;
    QTest::newRow("miss on an odd row") << three << 3 << 1 << "1" << kStripeBlue << kSilver;
    QTest::newRow("miss on an even row") << three << 3 << 2 << "2" << kWhite << kSilver;
    QTest::newRow("hit on an odd row") << three << 2 << 1 << "0" << kHitBlue << kWhite;
    QTest::newRow("hit on an even row") << three << 6 << 2 << "0" << kHitBlue << kWhite;
    QTest::newRow("drawn number") << three << 1 << 1 << "01" << kWhite << kBlue;
    QTest::newRow("drawn number, even row") << three << 1 << 2 << "09" << kWhite << kBlue;
    QTest::newRow("issue on an odd row is not striped")
        << three << 0 << 3 << "2024003" << kWhite << kBlack;
    QTest::newRow("issue on an even row") << three << 0 << 2 << "2024002" << kWhite << kBlack;
    // Only exactly "0" is a hit: a miss count of 10 is silver on the stripe.
    QByteArray eleven;
    for (int k = 11; k >= 1; --k) eleven += QByteArray::number(2024000 + k) + " 01\r\n";
    QTest::newRow("10 is a miss, not a hit") << eleven << 3 << 11 << "11" << kStripeBlue << kSilver;
    QTest::newRow("10 on an even row") << eleven << 3 << 10 << "10" << kWhite << kSilver;
    // An empty draw file leaves two rows: row 0 is also the row before last.
    QTest::newRow("empty file: row 0 sky blue, white text")
        << QByteArray() << 2 << 0 << "01.02" << kSkyBlue << kWhite;
    QTest::newRow("empty file: corner sky blue")
        << QByteArray() << 0 << 0 << "序数" << kSkyBlue << kWhite;
    QTest::newRow("empty file: row 1 header blue")
        << QByteArray() << 2 << 1 << "" << kHeaderBlue << QColor();
    QTest::newRow("empty file: row 1, column 0")
        << QByteArray() << 0 << 1 << "" << kHeaderBlue << QColor();
}

void TestDrawing::cell_isPaintedByItsKind() {
    QFETCH(QByteArray, draws);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QColor, background);
    QFETCH(QColor, textColour);

    MainFixture f;
    f.writeSettings();
    f.data.write("10.dat", draws);
    Tmain_& window = f.start(QSize(900, 600));
    QCoreApplication::processEvents();
    TallyGrid* grid = gridOf(window);
    QCOMPARE(cellText(window, col, row), text);

    const QImage image = grid->grab().toImage();
    const QRect rect = grid->cellRect(col, row);
    QVERIFY(!rect.isEmpty());
    const QImage cell = cellImage(image, rect);
    QCOMPARE(cell.pixelColor(1, 1), background);
    QCOMPARE(cell.pixelColor(cell.width() - 1, 0), background);
    if (!textColour.isValid()) {
        QCOMPARE(farthestColour(cell, background), background);
        return;
    }
    const QColor found = farthestColour(cell, background);
    QVERIFY2(distance(found, textColour) <= 24,
             qPrintable(QStringLiteral("text %1, wanted %2").arg(found.name(), textColour.name())));
    // The text sits on the bottom edge: the lowest rows hold text, the top row none.
    int lowest = -1;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (distance(cell.pixelColor(x, y), background) > 60) lowest = y;
    QVERIFY2(lowest >= cell.height() - 6, qPrintable(QString::number(lowest)));
    for (int x = 0; x < cell.width(); ++x) QCOMPARE(cell.pixelColor(x, 0), background);
}

void TestDrawing::beforeFirstCycle_twoRowsPaintedAsEmptyTable() {
    DataFolder data;
    ravelo::testing::writeSettings(data.fsPath() / "set.ini", kTen);
    data.write("10.dat", kDraws10);
    // Never shown, so never resized: no cycle has run, and rendering the grid would
    // resize it and so run one. Its cells go through the grid's drawing routine instead.
    const Tmain_ window(ravelo::systemEnv(), data.fsPath());
    QCOMPARE(rowCount(window), 2);
    QCOMPARE(rowTexts(window, 0), (QStringList{"序数", "号码"}));

    const struct {
        int col, row;
        QColor background;
    } cells[] = {{0, 0, kSkyBlue}, {1, 0, kSkyBlue}, {0, 1, kHeaderBlue}, {1, 1, kHeaderBlue}};
    for (const auto& cell : cells) {
        QImage image(35, 17, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        window.RzStringGrid1DrawCell(painter, image.rect(), cell.col, cell.row);
        painter.end();
        QCOMPARE(image.pixelColor(1, 1), cell.background);
        if (cell.row == 0) QCOMPARE(farthestColour(image, cell.background).name(), kWhite.name());
    }
}

void TestDrawing::selectedCell_looksAsUnselected() {
    MainFixture f;
    Tmain_& window = f.startWithTenDraws(QSize(900, 600));
    QCoreApplication::processEvents();
    TallyGrid* grid = gridOf(window);
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    const QImage before = grid->grab().toImage();

    grid->setFocus();
    const QModelIndex hit = grid->model()->index(0, 1);   // table cell (2, 1), a hit
    const QModelIndex miss = grid->model()->index(1, 2);  // table cell (3, 2), a miss
    grid->setCurrentIndex(hit);
    grid->selectionModel()->select(QItemSelection(hit, miss), QItemSelectionModel::Select);
    QVERIFY(grid->selectionModel()->isSelected(miss));
    const QImage after = grid->grab().toImage();

    for (const auto& [col, row] : {std::pair{2, 1}, std::pair{3, 2}, std::pair{2, 2}}) {
        const QRect rect = grid->cellRect(col, row);
        QCOMPARE(after.copy(rect), before.copy(rect));
    }
}

void TestDrawing::narrowColumn_textShownWhole_andInItsTooltip_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tooltip");
    // 50 groups in a window 950 wide: group columns of 15 pixels.
    QTest::newRow("three digits in a group column") << 26 << 150 << "150" << true;
    QTest::newRow("one digit in a group column") << 26 << 5 << "5" << false;
    QTest::newRow("an issue in its column") << 0 << 150 << "2024150" << false;
}

void TestDrawing::narrowColumn_textShownWhole_andInItsTooltip() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(bool, tooltip);
    // 01 drawn every time: 50's miss count grows by one a draw.
    QByteArray draws;
    for (int k = 160; k >= 1; --k) draws += QByteArray::number(2024000 + k) + " 01\r\n";
    MainFixture f;
    f.writeSettings({"50", "50", "1", ravelo::Order::Sequential});
    f.data.write("50.dat", draws);
    Tmain_& window = f.start(QSize(950, 600));
    QCoreApplication::processEvents();
    TallyGrid* grid = gridOf(window);
    QCOMPARE(cellText(window, col, row), text);
    grid->scrollTo(grid->model()->index(row - 1, std::max(col - 1, 0)));
    QCoreApplication::processEvents();
    const QRect rect = grid->cellRect(col, row);
    QVERIFY(!rect.isEmpty());

    // Drawn whole: background on either side of the figures, none cut at the edges.
    // (A body cell's rectangle is without its grid line, a header section's with it.)
    const QImage grabbed = grid->grab().toImage();
    const QImage cell = col == 0 ? cellImage(grabbed, rect) : grabbed.copy(rect);
    const QColor background = cell.pixelColor(0, 0);
    int inked = 0;
    for (int x = 0; x < cell.width(); ++x)
        for (int y = 0; y < cell.height(); ++y)
            if (distance(cell.pixelColor(x, y), background) > 60) {
                ++inked;
                QVERIFY2(x > 0 && x < cell.width() - 1, qPrintable(QString::number(x)));
            }
    QVERIFY(inked > 0);

    // Whole in a tooltip where it does not fit the column as it is.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    QWidget* over = col == 0 ? grid->verticalHeader()->viewport() : grid->viewport();
    const QPoint at = over->mapFrom(grid, rect.center());
    QHelpEvent help(QEvent::ToolTip, at, over->mapToGlobal(at));
    QApplication::sendEvent(over, &help);
    if (tooltip) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), text);
    } else {
        QVERIFY(!QToolTip::isVisible());
    }
}

RAVELO_UI_TEST_MAIN(TestDrawing)
#include "drawing_test.moc"
