// What a cycle that keeps the rows shows: whatever it skips, the user sees what a full
// reload of the same window gives, after every way of resizing and every "确定". And a
// cycle that changes no cell changes nothing else: no model reset, no recount.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHeaderView>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QValueAxis>
#include <random>

#include "groupcharts.h"
#include "groupstats.h"
#include "support/fakeenv.h"
#include "tallyshape.h"
#include "trendchart.h"
#include "uitest.h"

using namespace uitest;

namespace {

constexpr int kDraws = 400;
const ravelo::CycleInput kSettings36{"36", "6", "6", ravelo::Order::Interval};

QByteArray draws36() {
    QByteArray text;
    for (int k = kDraws; k >= 1; --k)
        text += QByteArray::number(2024000 + k) + ' ' +
                QByteArray::number(k * 7 % 36 + 1).rightJustified(2, '0') + "\r\n";
    return text;
}

// What the user sees of the table and its frame.
struct Seen {
    QList<QStringList> table;
    int currentRow = -1;
    int scroll = -1;
    int scrollMaximum = -1;
    bool lastRowInView = false;
    QList<int> widths;  // the table's, then the header sections'
    bool warned = false;

    bool operator==(const Seen& o) const {
        return table == o.table && currentRow == o.currentRow && scroll == o.scroll &&
               scrollMaximum == o.scrollMaximum && lastRowInView == o.lastRowInView &&
               widths == o.widths && warned == o.warned;
    }
};

char* describe(const Seen& s) {
    return qstrdup(QStringLiteral("rows %1, current %2, scroll %3 of %4, last row %5, widths %6%7")
                       .arg(s.table.size())
                       .arg(s.currentRow)
                       .arg(s.scroll)
                       .arg(s.scrollMaximum)
                       .arg(s.lastRowInView ? "in view" : "out of view")
                       .arg([&] {
                           QStringList w;
                           for (int x : s.widths) w << QString::number(x);
                           return w.join(',');
                       }())
                       .arg(s.warned ? ", warned" : "")
                       .toUtf8()
                       .constData());
}

}  // namespace

QT_BEGIN_NAMESPACE
namespace QTest {
template <>
char* toString(const Seen& seen) {
    return describe(seen);
}
}  // namespace QTest
QT_END_NAMESPACE

class TestCycleView : public QObject {
    Q_OBJECT

private slots:
    void everyCycle_showsWhatAFullReloadShows_data();
    void everyCycle_showsWhatAFullReloadShows();
    void unchangedCycle_resetsNothing_andRecountsNothing();
    void failedLoad_leavesNoFigures();
    void currentMissChart_showsTheNewFigures_data();
    void currentMissChart_showsTheNewFigures();
    void trendChart_agreesWithTheFigures_data();
    void trendChart_agreesWithTheFigures();

    void init() {
        env_ = std::make_unique<ravelo::testing::FakeEnv>();
        env_->ageNs = 60'000'000'000;  // stamps old enough for the rows to be kept
        fixture_ = std::make_unique<MainFixture>();
        fixture_->writeSettings(kSettings36);
        fixture_->data.write("36.dat", draws36());
    }
    void cleanup() {
        fixture_.reset();
        env_.reset();
    }

private:
    Tmain_& start(const QSize& size = QSize(900, 500)) {
        MainFixture& f = *fixture_;
        f.window = std::make_unique<Tmain_>(*env_, f.data.fsPath());
        f.window->resize(size);
        f.window->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(f.window.get())); }();
        return *f.window;
    }
    // Runs `act` and waits for the cycles it starts, if it starts them later.
    static void cycleBy(Tmain_& window, const std::function<void()>& act) {
        QSignalSpy cycles(&window, &Tmain_::cycleFinished);
        act();
        if (cycles.isEmpty()) QVERIFY(cycles.wait());
    }
    Seen see(Tmain_& window, std::size_t boxesBefore) {
        QCoreApplication::processEvents();
        TallyGrid* grid = gridOf(window);
        Seen s;
        s.table = tableTexts(window);
        s.currentRow = grid->currentIndex().row() + 1;
        s.scroll = grid->verticalScrollBar()->value();
        s.scrollMaximum = grid->verticalScrollBar()->maximum();
        const int last = window.tally().rowCount() - 1;
        s.lastRowInView = !grid->cellRect(1, last).isEmpty();
        for (int c = 0; c < window.tally().colCount(); ++c) s.widths << window.tally().colWidth(c);
        for (int c = 1; c < window.tally().colCount(); ++c)
            s.widths << grid->horizontalHeader()->sectionSize(c - 1);
        s.warned = fixture_->watcher.boxes.size() > boxesBefore;
        return s;
    }

    std::unique_ptr<ravelo::testing::FakeEnv> env_;
    std::unique_ptr<MainFixture> fixture_;
};

using Step = std::function<void(Tmain_&)>;
Q_DECLARE_METATYPE(Step)

void TestCycleView::everyCycle_showsWhatAFullReloadShows_data() {
    QTest::addColumn<Step>("before");  // what the user did first
    QTest::addColumn<Step>("act");     // what runs the cycle that keeps the rows

    const Step nothing = [](Tmain_&) {};
    const Step scrolledToTop = [](Tmain_& w) { gridOf(w)->verticalScrollBar()->setValue(0); };
    const Step cellAtTopCurrent = [](Tmain_& w) {
        TallyGrid* grid = gridOf(w);
        grid->setCurrentIndex(grid->tallyModel()->index(0, 3));
        grid->verticalScrollBar()->setValue(0);
    };
    const Step rejectedTexts = [](Tmain_& w) {
        control<QLineEdit>(w, "LabeledEdit2")->setText(QStringLiteral("5"));
        cycleBy(w, [&] { control<QAbstractButton>(w, "Button1")->click(); });
    };
    const Step maximized = [](Tmain_& w) { cycleBy(w, [&] { w.showMaximized(); }); };
    const auto resize = [](QSize size) {
        return Step([size](Tmain_& w) { cycleBy(w, [&] { w.resize(size); }); });
    };
    const Step confirm = [](Tmain_& w) {
        cycleBy(w, [&] { control<QAbstractButton>(w, "Button1")->click(); });
    };
    const Step restore = [](Tmain_& w) { cycleBy(w, [&] { w.showNormal(); }); };
    const Step maximize = [](Tmain_& w) { cycleBy(w, [&] { w.showMaximized(); }); };
    const Step restoreMaximizeRestore = [=](Tmain_& w) {
        restore(w);
        maximize(w);
        restore(w);
    };

    QTest::newRow("shrink") << nothing << resize({800, 420});
    QTest::newRow("grow") << nothing << resize({1200, 700});
    QTest::newRow("below the minimum") << nothing << resize({400, 200});
    QTest::newRow("shrink, scrolled to the top") << scrolledToTop << resize({800, 420});
    QTest::newRow("grow, a top cell current") << cellAtTopCurrent << resize({1200, 700});
    QTest::newRow("maximize") << scrolledToTop << maximize;
    QTest::newRow("restore from maximized") << maximized << restore;
    QTest::newRow("restore, maximize, restore") << maximized << restoreMaximizeRestore;
    QTest::newRow("confirm") << nothing << confirm;
    QTest::newRow("confirm, scrolled to the top") << scrolledToTop << confirm;
    QTest::newRow("confirm, a top cell current") << cellAtTopCurrent << confirm;
    QTest::newRow("shrink, layout rejected") << rejectedTexts << resize({800, 420});
    QTest::newRow("confirm, layout rejected") << rejectedTexts << confirm;
}

void TestCycleView::everyCycle_showsWhatAFullReloadShows() {
    QFETCH(Step, before);
    QFETCH(Step, act);
    Tmain_& window = start();
    QCOMPARE(window.tally().rowCount(), kDraws + 3);
    before(window);

    std::size_t boxes = fixture_->watcher.boxes.size();
    act(window);
    QVERIFY2(!window.lastCycle().reloaded, "the rows were kept");
    const Seen kept = see(window, boxes);

    // The same window after a full reload: the file saved again, as it was.
    fixture_->data.write("36.dat", draws36());
    boxes = fixture_->watcher.boxes.size();
    cycleBy(window, [&] { control<QAbstractButton>(window, "Button1")->click(); });
    QVERIFY(window.lastCycle().reloaded);
    const Seen full = see(window, boxes);

    QVERIFY(full.lastRowInView);
    QCOMPARE(full.currentRow, window.tally().rowCount() - 1);
    QCOMPARE(kept, full);
}

void TestCycleView::unchangedCycle_resetsNothing_andRecountsNothing() {
    Tmain_& window = start();
    GroupCharts* charts = window.findChild<GroupCharts*>();
    QVERIFY(charts);
    TrendChart* trend = charts->openTrendChart(2);
    QVERIFY(trend);
    QVERIFY(charts->openCurrentMissChart());
    QPointer<QBarSeries> bars = charts->currentMissChart()->chart()->findChild<QBarSeries*>("bars");
    QVERIFY(bars);

    TallyModel* model = gridOf(window)->tallyModel();
    QSignalSpy resets(model, &TallyModel::modelReset);
    QSignalSpy cells(model, &TallyModel::dataChanged);
    QSignalSpy headers(model, &TallyModel::headerDataChanged);
    QSignalSpy trendLoads(trend->chart()->findChild<QLineSeries*>("longest"),
                          &QXYSeries::pointsReplaced);

    for (const QSize size : {QSize(880, 480), QSize(1000, 600), QSize(900, 500)})
        cycleBy(window, [&] { window.resize(size); });
    cycleBy(window, [&] { control<QAbstractButton>(window, "Button1")->click(); });
    QVERIFY(!window.lastCycle().reloaded);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(cells.count(), 0);
    QCOMPARE(headers.count(), 0);
    QCOMPARE(trendLoads.count(), 0);
    QVERIFY(bars);
    QVERIFY(trend->isVisible());
    QVERIFY(charts->currentMissChart()->isVisible());
    // The widths still follow the window.
    QCOMPARE(window.tally().colWidth(2), (900 - 65 - 35 - 6 - 20) / 6);
}

void TestCycleView::failedLoad_leavesNoFigures() {
    // A draw file that is a folder: the first load is refused, the table has no draws.
    QFile::remove(fixture_->data.file("36.dat"));
    QVERIFY(QDir(fixture_->data.path()).mkdir("36.dat"));
    Tmain_& window = start();
    GroupCharts* charts = window.findChild<GroupCharts*>();
    QCOMPARE(fixture_->watcher.boxes.size(), std::size_t(1));
    QVERIFY(!window.lastCycle().finished);
    QVERIFY(charts->stats().empty());
    QVERIFY(charts->toolTip(2).isEmpty());

    QVERIFY(QDir(fixture_->data.path()).rmdir("36.dat"));
    fixture_->data.write("36.dat", draws36());
    cycleBy(window, [&] { control<QAbstractButton>(window, "Button1")->click(); });
    QCOMPARE(charts->stats().size(), std::size_t(6));
    QVERIFY(!charts->toolTip(2).isEmpty());
    QVERIFY(charts->openCurrentMissChart());

    // Refused again: the figures of the rows still shown go with the failed load.
    QFile::remove(fixture_->data.file("36.dat"));
    QVERIFY(QDir(fixture_->data.path()).mkdir("36.dat"));
    cycleBy(window, [&] { control<QAbstractButton>(window, "Button1")->click(); });
    QCOMPARE(fixture_->watcher.boxes.size(), std::size_t(2));
    QCOMPARE(window.tally().rowCount(), kDraws + 3);
    QVERIFY(charts->stats().empty());
    QVERIFY(charts->toolTip(2).isEmpty());
    QVERIFY(!charts->currentMissChart() || !charts->currentMissChart()->isVisible());

    // An empty draw file is a finished load of no draws: its figures are there, all 0.
    QVERIFY(QDir(fixture_->data.path()).rmdir("36.dat"));
    fixture_->data.write("36.dat", "");
    cycleBy(window, [&] { control<QAbstractButton>(window, "Button1")->click(); });
    QVERIFY(window.lastCycle().hasFigures());
    QCOMPARE(charts->stats().size(), std::size_t(6));
    QCOMPARE(charts->stats().front().draws, 0);
}

void TestCycleView::currentMissChart_showsTheNewFigures_data() {
    QTest::addColumn<QByteArray>("draws");
    QTest::addColumn<bool>("interval");
    // 36 hits no group of 6 × 6 twice in a row, so every group's figures change.
    QByteArray longer = draws36();
    for (int k = 1; k <= 40; ++k) longer.prepend(QByteArray::number(2025000 + 41 - k) + " 36\r\n");
    QTest::newRow("same groups, other draws") << longer << false;
    QTest::newRow("other groups") << draws36() << true;
}

// The chart's bars say what the figures after the reload say, whether it keeps its bars
// for the same groups or builds them for others.
void TestCycleView::currentMissChart_showsTheNewFigures() {
    QFETCH(QByteArray, draws);
    QFETCH(bool, interval);
    fixture_->data.write("set.ini", "[Ravelo]\r\nX=36\r\nMode_1=6\r\nMode_2=6\r\nR1=1\r\n");
    Tmain_& window = start();
    GroupCharts* charts = window.findChild<GroupCharts*>();
    CurrentMissChart* chart = charts->openCurrentMissChart();
    QVERIFY(chart);
    const std::vector<ravelo::GroupStats> before = charts->stats();

    fixture_->data.write("36.dat", draws);
    if (interval) control<QRadioButton>(window, "RButton2")->setChecked(true);
    cycleBy(window, [&] { control<QAbstractButton>(window, "Button1")->click(); });
    QVERIFY(window.lastCycle().reloaded);
    QCOMPARE(charts->currentMissChart(), chart);
    const std::vector<ravelo::GroupStats>& after = charts->stats();
    QCOMPARE(after.size(), before.size());
    QVERIFY(after.front().longestMiss != before.front().longestMiss ||
            after.front().numbers != before.front().numbers);

    auto* bars = chart->chart()->findChild<QBarSeries*>("bars");
    QVERIFY(bars);
    QCOMPARE(bars->barSets().size(), 2);
    auto* groups = qobject_cast<QBarCategoryAxis*>(chart->chart()->axes(Qt::Horizontal).value(0));
    auto* misses = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(groups && misses);
    int top = 0;
    for (int g = 0; g < static_cast<int>(after.size()); ++g) {
        QCOMPARE(groups->at(g), QString::fromStdString(after[g].numbers));
        QCOMPARE(bars->barSets().at(0)->at(g), double(after[g].currentMiss));
        QCOMPARE(bars->barSets().at(1)->at(g), double(after[g].longestMiss));
        top = std::max(top, after[g].longestMiss);
    }
    QVERIFY(misses->max() > top);
}

void TestCycleView::trendChart_agreesWithTheFigures_data() {
    QTest::addColumn<unsigned>("fileNumber");
    for (unsigned fileNumber = 1; fileNumber <= 6; ++fileNumber)
        QTest::newRow(qPrintable(QStringLiteral("file %1").arg(fileNumber))) << fileNumber;
}

// On files with empty lines, lone issues, one-digit numbers and numbers without their
// separator, the chart draws the miss counts the figures were counted from.
void TestCycleView::trendChart_agreesWithTheFigures() {
    QFETCH(unsigned, fileNumber);
    std::mt19937 random(fileNumber);
    const int lines = std::uniform_int_distribution<int>(1, 300)(random);
    QByteArray text;
    for (int k = lines; k >= 1; --k) {
        const QByteArray issue = QByteArray::number(2024000 + k);
        const QByteArray number =
            QByteArray::number(std::uniform_int_distribution<int>(1, 36)(random))
                .rightJustified(2, '0');
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
            case 0:
                break;
            case 1:
                text += issue;
                break;
            case 2:
                text += issue + ' ' + number.right(1);
                break;
            case 3:
                text += issue + number;
                break;
            default:
                text += issue + ' ' + number;
        }
        text += '\n';
    }
    fixture_->data.write("36.dat", text);
    Tmain_& window = start(QSize(1200, 700));
    GroupCharts* charts = window.findChild<GroupCharts*>();
    QCOMPARE(charts->stats().size(), std::size_t(6));
    for (const ravelo::GroupStats& s : charts->stats()) {
        TrendChart* chart = charts->openTrendChart(s.column);
        QVERIFY(chart);
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        chart->showRange(0, lines + 1);
        const auto* misses = chart->chart()->findChild<QLineSeries*>("misses");
        QVERIFY(misses);
        const QList<QPointF> points = misses->points();
        QCOMPARE(points.size(), lines);  // every draw, at this width
        int longest = 0, hits = 0;
        for (const QPointF& p : points) {
            longest = std::max(longest, static_cast<int>(p.y()));
            hits += p.y() == 0;
        }
        QCOMPARE(longest, s.longestMiss);
        QCOMPARE(hits, s.hits);
        QCOMPARE(static_cast<int>(points.back().y()), s.currentMiss);
        const std::vector<int> counted = ravelo::missCounts(window.tally(), s.column, lines);
        for (int i = 0; i < lines; ++i) QCOMPARE(static_cast<int>(points[i].y()), counted[i]);
        chart->close();
    }
}

RAVELO_UI_TEST_MAIN(TestCycleView)
#include "cycleview_test.moc"
