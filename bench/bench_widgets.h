// What the benchmarks of the window share, besides bench_common.h: noting each paint of a
// widget as it ends.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <functional>
#include <utility>

namespace ravelo::bench {

// Lets a widget's paint event run, then calls `painted` (if given) with the window in the
// state that paint showed, and notes that it has run and when.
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
        inside_ = true;
        static_cast<QObject*>(widget_)->event(event);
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

}  // namespace ravelo::bench
