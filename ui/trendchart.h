// The chart windows over the group statistics (groupstats.h).
//
// TrendChart ("走势图"): one group's miss count over the draws, issues along the x axis,
// hits marked, its longest and average miss as reference lines. It opens on the last
// kFirstShown draws; the mouse wheel zooms about the pointer and a drag pans, over the
// whole history and no further. Whatever the range, the chart is handed at most two
// points per pixel column of its plot (trendline.h), so a long history costs no more to
// draw than a short one; opening reads only the draws shown. Every hit is marked while
// hits stand a marker's width apart; closer ones share a marker (the line shows each).
//
// CurrentMissChart ("当前遗漏图"): a pair of bars per group, its current miss beside its
// longest, in column order; every group's label shows, upright where it would not fit
// across, and the bars' figures never overlap.
//
// Both follow the table (follow()), close themselves when what they show is gone, and
// save what they show as a PNG picture.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "groupstats.h"

class QBarSeries;
class QBarCategoryAxis;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace ravelo {
class Ttally;
class TrendLine;
}  // namespace ravelo

// Saves a chart view as a PNG file; shows the error report when it cannot.
class ChartWindow : public QWidget {
    Q_OBJECT

public:
    QChart* chart() const;
    bool savePng(const QString& path);
    // Asks for a file name, then saves.
    void savePngAs();

protected:
    ChartWindow(const QString& baseName, QWidget* parent);
    void setChartView(QChartView* view);

private:
    QString baseName_;
    QChartView* view_ = nullptr;
};

class TrendChart : public ChartWindow {
    Q_OBJECT

public:
    static constexpr int kFirstShown = 100;
    // Ranges of up to this many draws are read from the table as they are shown.
    static constexpr int kDirectDraws = 4096;
    // Hit markers are this many pixels wide and stand no closer: nearer ones would only
    // paint over each other, and each costs the chart an item.
    static constexpr double kMarkerSize = 7;

    TrendChart(const ravelo::Ttally& tally, const ravelo::GroupStats& stats, QWidget* parent);
    ~TrendChart() override;

    QString group() const { return group_; }
    const ravelo::GroupStats& stats() const { return stats_; }
    // The group's figures after the table changed; none closes the window.
    void follow(const std::optional<ravelo::GroupStats>& stats);

    // The x range shown, in table rows (draw k at x = k).
    std::pair<double, double> shownRange() const;
    // Clamped to the whole history and to a span of at least a few draws.
    void showRange(double from, double to);
    // Zooms by factor (below 1 in) about x; pans by a number of draws.
    void zoom(double factor, double aboutX);
    void pan(double draws);

private:
    void loadSeries();
    void redraw();
    void labelIssues(double from, double to);

    const ravelo::Ttally& tally_;
    QString group_;
    ravelo::GroupStats stats_;
    // The whole history, read from the table the first time more draws are shown than
    // the plot has room for; until then the shown draws are read from the table.
    std::unique_ptr<ravelo::TrendLine> history_;
    double from_ = 0, to_ = 0;
    QChart* chart_ = nullptr;
    QLineSeries* line_ = nullptr;
    QScatterSeries* hits_ = nullptr;
    QLineSeries* longest_ = nullptr;
    QLineSeries* average_ = nullptr;
    QCategoryAxis* xAxis_ = nullptr;
    QValueAxis* yAxis_ = nullptr;
};

class CurrentMissChart : public ChartWindow {
    Q_OBJECT

public:
    CurrentMissChart(const std::vector<ravelo::GroupStats>& stats, QWidget* parent);
    // Every group's figures after the table changed; none closes the window.
    void follow(const std::vector<ravelo::GroupStats>& stats);

private:
    static constexpr int kLabelPixels = 12;
    static constexpr int kLabelRoom = 5;
    // The narrowest a group's column gets, and what the window holds beside the plot.
    static constexpr int kMinColumn = 16;
    static constexpr int kAroundPlot = 160;
    void fitLabels();

    QChart* chart_ = nullptr;
    QBarSeries* bars_ = nullptr;
    QBarCategoryAxis* groups_ = nullptr;
};
