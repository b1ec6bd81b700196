// GroupCharts: the group statistics in the main window. It shows a group's figures as the
// tooltip of its header cell, adds "走势图" and "当前遗漏图" to the grid's context menu,
// and keeps the chart windows it opened in step with the table.
//
// Everything here follows the confirm cycle's result (cycleDone()): the figures exist
// when it says the table holds a finished load under the typed layout, are worked out
// when first asked for after a cycle that reloaded the rows, and are kept over cycles
// that left the rows as they were, which then cost the charts nothing. Open charts are
// brought up to date, or closed, when the figures change.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <vector>

#include "cycle.h"
#include "groupstats.h"

class CurrentMissChart;
class QMenu;
class TallyGrid;
class TrendChart;

namespace ravelo {
class Ttally;
}

class GroupCharts : public QObject {
    Q_OBJECT

public:
    // Chart windows open as windows of `owner`; the grid shows the table. The figures are
    // counted on up to `threads` threads.
    GroupCharts(const ravelo::Ttally& tally, TallyGrid* grid, QWidget* owner, unsigned threads = 1);
    ~GroupCharts() override;  // closes the chart windows

    void cycleDone(const ravelo::CycleResult& result);

    // The figures of every group, none when the table has none (groupstats.h).
    const std::vector<ravelo::GroupStats>& stats();
    // The header cell's tooltip for a table column; empty when it is no group.
    QString toolTip(int col);

    // A group's chart, opened or brought to the front; nullptr when the column is no group.
    TrendChart* openTrendChart(int col);
    CurrentMissChart* openCurrentMissChart();
    QList<TrendChart*> trendCharts() const;
    CurrentMissChart* currentMissChart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addMenuEntries(QMenu* menu, int col);
    const ravelo::GroupStats* statsAt(int col);

    const ravelo::Ttally& tally_;
    TallyGrid* grid_;
    QWidget* owner_;
    unsigned threads_;
    ravelo::CycleResult last_;  // of the cycle that last ran over the table
    bool stale_ = true;
    std::vector<ravelo::GroupStats> stats_;
    QList<QPointer<TrendChart>> trends_;
    QPointer<CurrentMissChart> currentMiss_;
};
