// What the benchmarks of the window share, besides bench_common.h: noting each paint of a
// widget as it ends, and counting the cells a grid paints.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <functional>
#include <utility>

#include "tallygrid.h"

namespace ravelo::bench {

// Notes each paint of a widget as it ends and calls `painted` (if given) with the window in
// the state that paint showed. The paint event goes on through every other filter of the
// widget, so a scroll area's viewport is painted by its view just as without the watch.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget, std::function<void()> painted = {})
        : widget_(widget), painted_(std::move(painted)) {
        widget->installEventFilter(this);
    }
    int paints = 0;
    std::chrono::steady_clock::time_point lastPainted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget_ || event->type() != QEvent::Paint || inside_) return false;
        // Sent again, this filter passing it on, so that the paint has ended on return.
        inside_ = true;
        QCoreApplication::sendEvent(widget_, event);
        inside_ = false;
        if (painted_) painted_();
        ++paints;
        lastPainted = std::chrono::steady_clock::now();
        return true;
    }

private:
    QWidget* widget_;
    std::function<void()> painted_;
    bool inside_ = false;
};

// Counts the cells a grid's viewport paints (the headers' fixed cells not included), by
// wrapping the painter its window gave it; a benchmark reports a paint only when it
// painted cells.
class CellCount {
public:
    explicit CellCount(TallyGrid* grid) {
        TallyGrid::CellPainter inner = grid->cellPainter();
        grid->setCellPainter([this, inner](QPainter& painter, const QRect& rect, int col, int row) {
            if (col > 0 && row > 0) ++cells;
            if (inner) inner(painter, rect, col, row);
        });
    }
    CellCount(const CellCount&) = delete;
    CellCount& operator=(const CellCount&) = delete;
    long cells = 0;
};

}  // namespace ravelo::bench
