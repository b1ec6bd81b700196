#include "centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace {

constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr Qt::WindowStates kNotNormal = kEnlarged | Qt::WindowMinimized;

class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        centre();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        switch (event->type()) {
            case QEvent::Show:
                centre();
                break;
            case QEvent::WindowStateChange:
                if ((static_cast<QWindowStateChangeEvent*>(event)->oldState() & kEnlarged) &&
                    !(window_.windowState() & kNotNormal)) {
                    // The window manager may tell the new state before the restored size.
                    if (window_.size() != enlargedSize_)
                        centre();
                    else
                        restoring_ = true;
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (window_.windowState() & kEnlarged) {
                    enlargedSize_ = window_.size();
                } else if (restoring_) {
                    if (window_.size() != enlargedSize_) centre();
                } else if (window_.isVisible() && margins() != centredWith_) {
                    // The window manager has put its frame around the window since it was centred.
                    centre();
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    QSize margins() const { return window_.frameGeometry().size() - window_.size(); }

    void centre() {
        restoring_ = false;
        if (window_.windowState() & kNotNormal) return;
        const QScreen* screen =
            window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect area = screen->availableGeometry();
        QRect frame = window_.frameGeometry();
        frame.moveCenter(area.center());
        // A frame larger than the area keeps its title bar on the screen.
        frame.moveTopLeft({std::max(frame.left(), area.left()), std::max(frame.top(), area.top())});
        centredWith_ = margins();
        window_.move(frame.topLeft());  // a window's position is its frame's
    }

    QWidget& window_;
    QSize centredWith_;
    QSize enlargedSize_;
    bool restoring_ = false;
};

}  // namespace

void keepFrameCentred(QWidget& window) { new FrameCentring(window); }
