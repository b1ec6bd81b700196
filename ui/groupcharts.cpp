#include "groupcharts.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include "messageboxes.h"
#include "tally.h"
#include "tallygrid.h"
#include "tallyshape.h"
#include "trendchart.h"

GroupCharts::GroupCharts(const ravelo::Ttally& tally, TallyGrid* grid, QWidget* owner,
                         unsigned threads)
    : QObject(owner), tally_(tally), grid_(grid), owner_(owner), threads_(threads) {
    grid->horizontalHeader()->viewport()->installEventFilter(this);
    connect(grid, &TallyGrid::contextMenuOpening, this, &GroupCharts::addMenuEntries);
}

GroupCharts::~GroupCharts() {
    for (const QPointer<TrendChart>& chart : std::as_const(trends_)) delete chart.data();
    delete currentMiss_.data();
}

void GroupCharts::cycleDone(const ravelo::CycleResult& result) {
    // Figures change with the rows, and appear or go with the verdict; a cycle that kept
    // the rows under figures that stand changes none.
    const bool unchanged = !result.reloaded && result.hasFigures() && last_.hasFigures();
    last_ = result;
    if (unchanged) return;
    stale_ = true;
    if (currentMiss_) currentMiss_->follow(stats());
    // Each trend chart counts only its own group again, unless all are counted already.
    for (TrendChart* chart : trendCharts()) {
        const std::string group = chart->group().toStdString();
        int col = -1;
        for (int c = ravelo::shape::kFirstGroupCol; c < tally_.colCount() && col < 0; ++c)
            if (tally_.cell(c, ravelo::shape::kHeaderRow) == group) col = c;
        if (!stale_) {
            const ravelo::GroupStats* s = statsAt(col);
            chart->follow(s ? std::optional<ravelo::GroupStats>(*s) : std::nullopt);
        } else {
            chart->follow(ravelo::groupStatsAt(tally_, last_, col));
        }
    }
}

const std::vector<ravelo::GroupStats>& GroupCharts::stats() {
    if (stale_) {
        stats_ = ravelo::groupStats(tally_, last_, threads_);
        stale_ = false;
    }
    return stats_;
}

const ravelo::GroupStats* GroupCharts::statsAt(int col) {
    for (const ravelo::GroupStats& s : stats())
        if (s.column == col) return &s;
    return nullptr;
}

QString GroupCharts::toolTip(int col) {
    const ravelo::GroupStats* s = statsAt(col);
    if (!s) return {};
    const auto figure = [](double value) { return QString::number(value, 'f', 2); };
    QStringList lines;
    lines << QString::fromStdString(s->numbers);
    lines << tr("出现次数：%1").arg(s->hits);
    lines << tr("理论次数：%1").arg(figure(s->expectedHits));
    lines << tr("当前遗漏：%1").arg(s->currentMiss);
    if (s->longestMissRunning) {
        lines << tr("最大遗漏：%1（进行中）").arg(s->longestMiss);
    } else if (s->longestMissEnd > 0) {
        lines << tr("最大遗漏：%1（止于%2）")
                     .arg(s->longestMiss)
                     .arg(QString::fromStdString(s->longestMissEndIssue));
    } else {
        lines << tr("最大遗漏：%1").arg(s->longestMiss);
    }
    lines << tr("平均遗漏：%1").arg(s->averageMiss ? figure(*s->averageMiss) : QStringLiteral("-"));
    lines << tr("近30期：%1").arg(s->recentHits);
    return lines.join(QLatin1Char('\n'));
}

TrendChart* GroupCharts::openTrendChart(int col) {
    const ravelo::GroupStats* s = statsAt(col);
    if (!s) return nullptr;
    // A group has one chart: asked again, it comes to the front.
    for (TrendChart* open : trendCharts()) {
        if (open->group() == QString::fromStdString(s->numbers)) {
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    auto* chart = new TrendChart(tally_, *s, owner_);
    trends_.removeAll(nullptr);
    trends_ << chart;
    chart->show();
    return chart;
}

CurrentMissChart* GroupCharts::openCurrentMissChart() {
    if (stats().empty()) return nullptr;
    if (!currentMiss_) currentMiss_ = new CurrentMissChart(stats(), owner_);
    currentMiss_->show();
    currentMiss_->raise();
    return currentMiss_;
}

QList<TrendChart*> GroupCharts::trendCharts() const {
    QList<TrendChart*> open;
    for (const QPointer<TrendChart>& chart : trends_)
        if (chart && chart->isVisible()) open << chart;
    return open;
}

CurrentMissChart* GroupCharts::currentMissChart() const { return currentMiss_; }

bool GroupCharts::eventFilter(QObject* watched, QEvent* event) {
    QHeaderView* header = grid_->horizontalHeader();
    if (watched == header->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        reportErrors(owner_, [&] {
            const int section = header->logicalIndexAt(help->pos());
            const QString text = section < 0 ? QString() : toolTip(section + 1);
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, header->viewport());
        });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void GroupCharts::addMenuEntries(QMenu* menu, int col) {
    // The charts count the whole table: a table too large for the memory left is told.
    QAction* trend = menu->addAction(
        tr("走势图"), this, [this, col] { reportErrors(owner_, [&] { openTrendChart(col); }); });
    trend->setObjectName(QStringLiteral("trendChartAction"));
    bool groups = false;
    bool group = false;
    reportErrors(owner_, [&] {
        group = statsAt(col) != nullptr;
        groups = !stats().empty();
    });
    trend->setEnabled(group);
    QAction* current = menu->addAction(
        tr("当前遗漏图"), this, [this] { reportErrors(owner_, [&] { openCurrentMissChart(); }); });
    current->setObjectName(QStringLiteral("currentMissAction"));
    current->setEnabled(groups);
    menu->addSeparator();
}
