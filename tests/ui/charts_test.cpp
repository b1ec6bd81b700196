// The group statistics in the main window: the header tooltips, the grid's context menu,
// the trend chart and the current-miss chart, as they follow the table.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QRadioButton>
#include <QScatterSeries>
#include <QToolTip>
#include <random>

#include "cycle.h"
#include "groupcharts.h"
#include "groupstats.h"
#include "trendchart.h"
#include "uitest.h"

using namespace uitest;

namespace {

const ravelo::CycleInput kInput10 = {"10", "5", "2", ravelo::Order::Sequential};

// A 10.dat of `count` draws, newest first, with its numbers from a fixed sequence.
QByteArray draws10(int count, unsigned start = 1) {
    std::mt19937 random(start);
    QByteArray text;
    for (int k = count; k >= 1; --k) {
        const int number = std::uniform_int_distribution<int>(1, 10)(random);
        text += QByteArray::number(2000000 + k) + ' ' +
                QByteArray::number(number).rightJustified(2, '0') + "\r\n";
    }
    return text;
}

GroupCharts* chartsOf(const Tmain_& window) { return window.findChild<GroupCharts*>(); }

template <class Series>
Series* seriesNamed(QChart* chart, const char* name) {
    for (QAbstractSeries* s : chart->series())
        if (s->objectName() == QLatin1String(name)) return qobject_cast<Series*>(s);
    return nullptr;
}

QList<QPointF> pointsOf(QChart* chart, const char* name) {
    auto* series = seriesNamed<QXYSeries>(chart, name);
    return series ? series->points() : QList<QPointF>();
}

struct MenuEntry {
    QString text;
    bool enabled;
    bool operator==(const MenuEntry& o) const { return text == o.text && enabled == o.enabled; }
};

// Opens the grid's context menu with `send`, records its entries, then triggers the
// entry named `trigger` (none: closes the menu).
QList<MenuEntry> runMenu(const std::function<void()>& send, const QString& trigger = {}) {
    QList<MenuEntry> entries;
    bool seen = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen) return;
        seen = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            entries << MenuEntry{action->text(), action->isEnabled()};
            if (action->text() == trigger) chosen = action;
        }
        menu->close();
        if (chosen) chosen->trigger();
    });
    poll.start();
    send();
    QCoreApplication::processEvents();
    return entries;
}

void rightClick(QWidget* widget, const QPoint& at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

}  // namespace

Q_DECLARE_METATYPE(QList<MenuEntry>)

class TestCharts : public QObject {
    Q_OBJECT

private slots:
    void headerToolTip_showsTheGroupsFigures_data();
    void headerToolTip_showsTheGroupsFigures();
    void contextMenu_offersChartsAndCopy_data();
    void contextMenu_offersChartsAndCopy();
    void contextMenuCopy_isCtrlC();
    void trendChart_showsTheEnginesFigures();
    void trendChart_longHistory_reducedToThePlotsWidth();
    void trendChart_wheelZoomsAndDragPans_withinTheHistory();
    void charts_followTheTable_data();
    void charts_followTheTable();
    void currentMissChart_barsPerGroupInColumnOrder();
    void currentMissChart_everyGroupLabelShows_data();
    void currentMissChart_everyGroupLabelShows();
    void charts_saveAsPng();

    void init() { fixture_ = std::make_unique<MainFixture>(); }
    void cleanup() { fixture_.reset(); }

private:
    std::unique_ptr<MainFixture> fixture_;
    MainFixture& fixture() { return *fixture_; }
    Tmain_& start(const QByteArray& draws) {
        fixture().writeSettings();
        fixture().data.write("10.dat", draws);
        return fixture().start();
    }
    TrendChart* openTrend(Tmain_& window, int col) {
        TrendChart* chart = chartsOf(window)->openTrendChart(col);
        if (chart) (void)QTest::qWaitForWindowExposed(chart);
        return chart;
    }
};

void TestCharts::headerToolTip_showsTheGroupsFigures_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::newRow("01.02") << 2
                           << "01.02\n出现次数：1\n理论次数：0.60\n当前遗漏：2\n"
                              "最大遗漏：2（进行中）\n平均遗漏：0.00\n近30期：1";
    QTest::newRow("03.04") << 3
                           << "03.04\n出现次数：1\n理论次数：0.60\n当前遗漏：0\n"
                              "最大遗漏：2（止于2024002）\n平均遗漏：2.00\n近30期：1";
    QTest::newRow("05.06 never hit") << 4
                                     << "05.06\n出现次数：0\n理论次数：0.60\n当前遗漏：3\n"
                                        "最大遗漏：3（进行中）\n平均遗漏：-\n近30期：0";
    QTest::newRow("09.10") << 6
                           << "09.10\n出现次数：1\n理论次数：0.60\n当前遗漏：1\n"
                              "最大遗漏：1（进行中）\n平均遗漏：1.00\n近30期：1";
    QTest::newRow("号码 is no group") << 1 << "";
}

void TestCharts::headerToolTip_showsTheGroupsFigures() {
    QFETCH(int, col);
    QFETCH(QString, text);
    Tmain_& window = start(kDraws10);
    QHeaderView* header = gridOf(window)->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col - 1) + 5, 5);
    QHelpEvent event(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), text);
    QToolTip::hideText();
}

void TestCharts::contextMenu_offersChartsAndCopy_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("col");
    QTest::addColumn<QList<MenuEntry>>("entries");
    const QList<MenuEntry> onGroup{{"走势图", true}, {"当前遗漏图", true}, {"复制", true}};
    const QList<MenuEntry> offGroup{{"走势图", false}, {"当前遗漏图", true}, {"复制", true}};
    QTest::newRow("right click on a group's cell") << "body" << 3 << onGroup;
    QTest::newRow("right click on a group's header") << "header" << 3 << onGroup;
    QTest::newRow("right click on the number column") << "body" << 1 << offGroup;
    QTest::newRow("menu key on the current cell") << "key" << 4 << onGroup;
}

void TestCharts::contextMenu_offersChartsAndCopy() {
    QFETCH(QString, where);
    QFETCH(int, col);
    QFETCH(QList<MenuEntry>, entries);
    Tmain_& window = start(kDraws10);
    TallyGrid* grid = gridOf(window);
    const QModelIndex cell = grid->tallyModel()->index(1, col - 1);
    grid->setCurrentIndex(cell);
    const QList<MenuEntry> shown = runMenu([&] {
        if (where == "body") {
            rightClick(grid->viewport(), grid->visualRect(cell).center());
        } else if (where == "header") {
            QHeaderView* header = grid->horizontalHeader();
            rightClick(header->viewport(), {header->sectionViewportPosition(col - 1) + 5, 5});
        } else {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                    grid->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(grid, &event);
        }
    });
    QCOMPARE(shown, entries);
}

void TestCharts::contextMenuCopy_isCtrlC() {
    Tmain_& window = start(kDraws10);
    TallyGrid* grid = gridOf(window);
    grid->selectionModel()->select(
        QItemSelection(grid->tallyModel()->index(0, 1), grid->tallyModel()->index(1, 2)),
        QItemSelectionModel::ClearAndSelect);
    QApplication::clipboard()->clear();
    runMenu([&] { rightClick(grid->viewport(), {5, 5}); }, QStringLiteral("复制"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0\t1\n1\t2"));
}

void TestCharts::trendChart_showsTheEnginesFigures() {
    Tmain_& window = start(draws10(250));
    const auto stats = ravelo::groupStatsAt(window.tally(), window.lastCycle(), 3);
    QVERIFY(stats);
    // Opened from the menu, as a user does.
    TallyGrid* grid = gridOf(window);
    const QModelIndex cell = grid->tallyModel()->index(10, 2);
    grid->scrollTo(cell);
    runMenu([&] { rightClick(grid->viewport(), grid->visualRect(cell).center()); },
            QStringLiteral("走势图"));
    const QList<TrendChart*> open = chartsOf(window)->trendCharts();
    QCOMPARE(open.size(), 1);
    TrendChart* chart = open.first();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    QCOMPARE(chart->group(), QStringLiteral("03.04"));
    // Asked again, the same window.
    QCOMPARE(chartsOf(window)->openTrendChart(3), chart);
    QCOMPARE(chartsOf(window)->trendCharts().size(), 1);

    // The last 100 draws, every point as the table has it, hits marked at the zeros.
    QCOMPARE(chart->shownRange(), std::make_pair(150.5, 250.5));
    const std::vector<int> misses = ravelo::missCounts(window.tally(), 3, 250);
    const QList<QPointF> line = pointsOf(chart->chart(), "misses");
    QVERIFY(!line.isEmpty());
    QVERIFY(line.first().x() <= 150 && line.last().x() == 250);
    QList<QPointF> zeros;
    for (const QPointF& p : line) {
        QCOMPARE(p.y(), double(misses[int(p.x()) - 1]));
        QCOMPARE(cellText(window, 3, int(p.x())), QString::number(int(p.y())));
        if (p.y() == 0) zeros << p;
    }
    QCOMPARE(pointsOf(chart->chart(), "hits"), zeros);
    QVERIFY(!zeros.isEmpty());
    QCOMPARE(pointsOf(chart->chart(), "longest").first().y(), double(stats->longestMiss));
    QCOMPARE(pointsOf(chart->chart(), "average").first().y(), *stats->averageMiss);
}

void TestCharts::trendChart_longHistory_reducedToThePlotsWidth() {
    Tmain_& window = start(draws10(20000, 3));
    TrendChart* chart = openTrend(window, 2);
    QVERIFY(chart);
    chart->showRange(0, 1e9);
    QCOMPARE(chart->shownRange(), std::make_pair(0.5, 20000.5));
    const QList<QPointF> line = pointsOf(chart->chart(), "misses");
    const double width = chart->chart()->plotArea().width();
    QVERIFY2(line.size() <= 2 * width, qPrintable(QString::number(line.size())));
    QVERIFY(line.size() > width / 2);
    // The longest run and hits survive the reduction.
    const auto stats = chart->stats();
    double top = 0;
    for (const QPointF& p : line) top = std::max(top, p.y());
    QCOMPARE(top, double(stats.longestMiss));
    for (const QPointF& p : pointsOf(chart->chart(), "hits")) QCOMPARE(p.y(), 0.0);
}

void TestCharts::trendChart_wheelZoomsAndDragPans_withinTheHistory() {
    Tmain_& window = start(draws10(1000));
    TrendChart* chart = openTrend(window, 2);
    QVERIFY(chart);
    auto* view = chart->findChild<QChartView*>(QStringLiteral("chartView"));
    QVERIFY(view);
    const QRectF plot = chart->chart()->plotArea();
    const QPointF middle = plot.center();

    // Out by two notches about the middle: the span grows, still ending at the newest.
    QWheelEvent out(middle, view->mapToGlobal(middle.toPoint()), {}, {0, -240}, Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &out);
    auto [from, to] = chart->shownRange();
    QVERIFY2(to - from > 150, qPrintable(QString::number(to - from)));
    QCOMPARE(to, 1000.5);

    // In by four notches: narrower than at first, about the pointer.
    QWheelEvent in(middle, view->mapToGlobal(middle.toPoint()), {}, {0, 480}, Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &in);
    std::tie(from, to) = chart->shownRange();
    QVERIFY(to - from < 100);
    QVERIFY(to < 1000.5);

    // A drag to the right shows older draws; far enough, it stops at the oldest.
    const double span = to - from;
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, middle.toPoint());
    QTest::mouseMove(view->viewport(), (middle + QPointF(plot.width() / 2, 0)).toPoint());
    auto [from2, to2] = chart->shownRange();
    QVERIFY(qAbs((from - from2) - span / 2) < span / 20);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton);
    for (int i = 0; i < 40; ++i) {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, middle.toPoint());
        QTest::mouseMove(view->viewport(), (middle + QPointF(plot.width() / 2, 0)).toPoint());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton);
    }
    std::tie(from2, to2) = chart->shownRange();
    QCOMPARE(from2, 0.5);
    QVERIFY(qAbs((to2 - from2) - span) < 1e-6);
    QVERIFY(pointsOf(chart->chart(), "misses").first().x() == 1);
}

void TestCharts::charts_followTheTable_data() {
    QTest::addColumn<QStringList>("fields");  // X, A, B
    QTest::addColumn<bool>("sequential");
    QTest::addColumn<bool>("stays");     // the trend chart of 03.04
    QTest::addColumn<bool>("barsStay");  // the current-miss chart, there while groups are
    QTest::newRow("reload of a longer file") << QStringList{"10", "5", "2"} << true << true << true;
    QTest::newRow("rejected layout") << QStringList{"12", "5", "2"} << true << false << false;
    QTest::newRow("skipped layout") << QStringList{"10", "5", ""} << true << false << false;
    QTest::newRow("the group is gone: interval")
        << QStringList{"10", "5", "2"} << false << false << true;
    QTest::newRow("the group is gone: 10 = 2 x 5")
        << QStringList{"10", "2", "5"} << true << false << true;
}

void TestCharts::charts_followTheTable() {
    QFETCH(QStringList, fields);
    QFETCH(bool, sequential);
    QFETCH(bool, stays);
    QFETCH(bool, barsStay);
    Tmain_& window = start(kDraws10);
    QPointer<TrendChart> trend = openTrend(window, 3);
    QVERIFY(trend);
    QPointer<CurrentMissChart> bars = chartsOf(window)->openCurrentMissChart();
    QVERIFY(bars);
    QCOMPARE(pointsOf(trend->chart(), "misses").size(), 3);

    fixture().data.write("10.dat", "2024005 03\r\n2024004 07\r\n" + kDraws10);
    control<QLineEdit>(window, "LabeledEdit1")->setText(fields[0]);
    control<QLineEdit>(window, "LabeledEdit2")->setText(fields[1]);
    control<QLineEdit>(window, "LabeledEdit3")->setText(fields[2]);
    control<QRadioButton>(window, sequential ? "RButton1" : "RButton2")->setChecked(true);
    fixture().click("Button1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(!trend.isNull(), stays);
    QCOMPARE(!bars.isNull(), barsStay);
    if (!stays) return;
    // 03.04 over the five draws 01, 09, 04, 07, 03: 1 2 0 1 0.
    QCOMPARE(trend->stats().draws, 5);
    QCOMPARE(pointsOf(trend->chart(), "misses"),
             (QList<QPointF>{{1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 0}}));
    QCOMPARE(pointsOf(trend->chart(), "hits"), (QList<QPointF>{{3, 0}, {5, 0}}));
    auto* series = seriesNamed<QBarSeries>(bars->chart(), "bars");
    QVERIFY(series);
    QCOMPARE(series->barSets().at(0)->at(1), 0.0);  // 03.04's current miss
}

void TestCharts::currentMissChart_barsPerGroupInColumnOrder() {
    Tmain_& window = start(kDraws10);
    runMenu([&] { rightClick(gridOf(window)->viewport(), {5, 5}); }, QStringLiteral("当前遗漏图"));
    CurrentMissChart* chart = chartsOf(window)->currentMissChart();
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    auto* series = seriesNamed<QBarSeries>(chart->chart(), "bars");
    QVERIFY(series);
    QCOMPARE(series->barSets().size(), 2);
    QCOMPARE(series->barSets().at(0)->label(), QStringLiteral("当前遗漏"));
    QCOMPARE(series->barSets().at(1)->label(), QStringLiteral("最大遗漏"));
    QList<double> current, longest;
    for (int g = 0; g < 5; ++g) {
        current << series->barSets().at(0)->at(g);
        longest << series->barSets().at(1)->at(g);
    }
    QCOMPARE(current, (QList<double>{2, 0, 3, 3, 1}));
    QCOMPARE(longest, (QList<double>{2, 2, 3, 3, 1}));
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->chart()->axes(Qt::Horizontal).first());
    QVERIFY(axis);
    QCOMPARE(axis->categories(), (QStringList{"01.02", "03.04", "05.06", "07.08", "09.10"}));
}

void TestCharts::charts_saveAsPng() {
    Tmain_& window = start(draws10(300));
    TrendChart* trend = openTrend(window, 2);
    QVERIFY(trend);
    // Through the button and its dialog, as a user saves.
    const QString path = fixture().data.file(QStringLiteral("trend.png"));
    fixture().watcher.onDialog = [&](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        dialog.accept();
    };
    control<QAbstractButton>(*trend, "savePng")->click();
    QImage picture(path);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), trend->findChild<QChartView*>()->size());
    QCOMPARE(QByteArray(fixture().data.read(QStringLiteral("trend.png")).left(4)),
             QByteArray("\x89PNG"));

    CurrentMissChart* bars = chartsOf(window)->openCurrentMissChart();
    const QString barsPath = fixture().data.file(QStringLiteral("bars.png"));
    QVERIFY(bars->savePng(barsPath));
    QVERIFY(!QImage(barsPath).isNull());
    // A folder that does not exist: the error box, nothing written.
    QVERIFY(!bars->savePng(fixture().data.file(QStringLiteral("missing/bars.png"))));
    QCOMPARE(fixture().watcher.boxes.size(), size_t(1));
}

void TestCharts::currentMissChart_everyGroupLabelShows_data() {
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("perGroup");
    QTest::addColumn<int>("width");  // of the chart window
    QTest::newRow("50 groups of 1") << 50 << 1 << 900;
    QTest::newRow("50 groups of 1, a narrow window") << 50 << 1 << 560;
    QTest::newRow("10 groups of 5") << 10 << 5 << 900;
    QTest::newRow("5 groups of 10") << 5 << 10 << 900;
}

// What the chart shows, read from its scene: every group's label, and texts that stand
// clear of one another.
void TestCharts::currentMissChart_everyGroupLabelShows() {
    QFETCH(int, groups);
    QFETCH(int, perGroup);
    QFETCH(int, width);
    std::mt19937 random(7);
    QByteArray draws;
    for (int k = 400; k >= 1; --k)
        draws += QByteArray::number(2024000 + k) + ' ' +
                 QByteArray::number(101 + int(random() % 50)).right(2) + "\r\n";
    fixture().writeSettings(
        {"50", std::to_string(groups), std::to_string(perGroup), ravelo::Order::Sequential});
    fixture().data.write("50.dat", draws);
    Tmain_& window = fixture().start();
    CurrentMissChart* chart = chartsOf(window)->openCurrentMissChart();
    QVERIFY(chart);
    chart->resize(width, 480);
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    QCoreApplication::processEvents();
    (void)chart->grab();  // laid out and painted as shown

    QStringList names;
    for (QAbstractAxis* axis : chart->chart()->axes(Qt::Horizontal))
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
            names = categories->categories();
    QCOMPARE(names.size(), groups);

    const QRectF plot = chart->chart()->plotArea();
    QStringList labels;
    QList<QRectF> groupRects, valueRects;
    for (QGraphicsItem* item : chart->chart()->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty()) continue;
        const QRectF rect = text->mapRectToScene(text->boundingRect());
        const QRectF ink = rect.adjusted(2, 2, -2, -2);  // a text item's margins
        bool number = false;
        text->toPlainText().toInt(&number);
        if (names.contains(text->toPlainText()) && rect.top() >= plot.bottom() - 1) {
            labels << text->toPlainText();
            groupRects << ink;
            QVERIFY2(chart->chart()->rect().contains(rect), qPrintable(text->toPlainText()));
        } else if (number && rect.left() >= plot.left() - 1 && rect.top() < plot.bottom()) {
            valueRects << ink;  // a bar's figure
        }
    }
    labels.sort();
    names.sort();
    QCOMPARE(labels, names);
    for (const QList<QRectF>* rects : {&groupRects, &valueRects})
        for (qsizetype i = 0; i < rects->size(); ++i)
            for (qsizetype j = i + 1; j < rects->size(); ++j)
                QVERIFY2(!rects->at(i).intersects(rects->at(j)),
                         qPrintable(QStringLiteral("texts %1 and %2 overlap").arg(i).arg(j)));
}

RAVELO_UI_TEST_MAIN(TestCharts)
#include "charts_test.moc"
