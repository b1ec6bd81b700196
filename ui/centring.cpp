#include "centring.h"

#include <QApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <functional>

namespace {

constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr Qt::WindowStates kNotNormal = kEnlarged | Qt::WindowMinimized;

// The margins of a window's frame as Qt knows them; none before the window manager's frame.
QMargins knownMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The frame margins the window manager gave our windows, for a decorated window whose own
// are not known yet: Qt's xcb plugin may not learn a box's margins for as long as it is
// shown. They are kept apart for windows of a fixed size (boxes) and resizable ones, since a
// window manager may give only these a handle (openbox: a bottom border of 5 px, not 1), and
// for maximized ones, which tell at least the title bar (the main window at start).
class ObservedMargins {
public:
    static ObservedMargins& instance() {
        static ObservedMargins observed;
        return observed;
    }
    void note(const QWidget& window) {
        const QMargins margins = knownMargins(window);
        if (!window.isVisible() || margins.isNull()) return;
        if (window.windowState() & kEnlarged)
            enlarged_ = margins;
        else
            (fixedSize(window) ? fixed_ : resizable_) = margins;
    }
    QMargins assumedFor(const QWidget& window) const {
        const QMargins known = knownMargins(window);
        if (!known.isNull() || window.windowFlags().testFlag(Qt::FramelessWindowHint)) return known;
        const bool fixed = fixedSize(window);
        if (const QMargins& alike = fixed ? fixed_ : resizable_; !alike.isNull()) return alike;
        // Those of another kind of window: its title bar and side borders, and a bottom
        // border like a side's.
        const QMargins& other = fixed ? resizable_ : fixed_;
        QMargins assumed = other.isNull() ? enlarged_ : other;
        assumed.setBottom(assumed.left());
        return assumed;
    }

private:
    static bool fixedSize(const QWidget& window) {
        return window.minimumSize() == window.maximumSize();
    }

    QMargins fixed_;
    QMargins resizable_;
    QMargins enlarged_;
};

QRect availableArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

class FrameCentring : public QObject {
public:
    // How a window's FrameCentring is found among its children.
    static inline const QString kName = QStringLiteral("frameCentring");

    // `area` gives the rectangle to centre on; `firstShowingOnly` centres a window at its
    // first showing only, and then also while it resizes itself.
    FrameCentring(QWidget& window, std::function<QRect()> area, bool firstShowingOnly)
        : QObject(&window),
          window_(window),
          area_(std::move(area)),
          firstShowingOnly_(firstShowingOnly) {
        setObjectName(kName);
        window.installEventFilter(this);
        if (!firstShowingOnly_) centre();
    }

    // For a window being shown whose Show this filter has not seen.
    void showing() {
        centre();
        awaitFrame();
        shown_ = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        switch (event->type()) {
            case QEvent::Show:
                if (!firstShowingOnly_ || !shown_) {
                    centre();
                    awaitFrame();
                }
                shown_ = true;
                break;
            case QEvent::WindowStateChange:
                if (firstShowingOnly_) break;
                if ((static_cast<QWindowStateChangeEvent*>(event)->oldState() & kEnlarged) &&
                    !(window_.windowState() & kNotNormal)) {
                    // The window manager may tell the new state before the restored size.
                    if (window_.size() != enlargedSize_)
                        centre();
                    else
                        restoring_ = true;
                }
                break;
            case QEvent::Resize:
                // A window that sizes itself while it is being shown: centred at its size.
                if (firstShowingOnly_ && shown_ && !event->spontaneous() &&
                    !(window_.windowState() & kNotNormal)) {
                    centre();
                    break;
                }
                [[fallthrough]];
            case QEvent::Move:
            // The frame may come without a move: the window manager keeps the client where
            // it was put. Then it is seen at the window's activation or a paint, or else by
            // a look now and then while the window is new (awaitFrame).
            case QEvent::WindowActivate:
            case QEvent::Paint:
                followFrame();
                break;
            default:
                break;
        }
        return false;
    }

private:
    void followFrame() {
        ObservedMargins::instance().note(window_);
        if (window_.windowState() & kEnlarged) {
            enlargedSize_ = window_.size();
        } else if (restoring_) {
            if (window_.size() != enlargedSize_) centre();
        } else if (window_.isVisible() &&
                   ObservedMargins::instance().assumedFor(window_) != centredBy_) {
            // Its frame is known, or better guessed, since the window was centred.
            centre();
        }
    }

    // Looks for the frame every kFrameLookMs for a second after a showing: a window manager
    // that keeps the client in place tells of its frame by a property, of which no event
    // tells the window.
    void awaitFrame() {
        if (!frameLooks_) {
            frameLooks_ = new QTimer(this);
            frameLooks_->setInterval(kFrameLookMs);
            connect(frameLooks_, &QTimer::timeout, this, [this] {
                followFrame();
                if (++looks_ * kFrameLookMs >= 1000) frameLooks_->stop();
            });
        }
        looks_ = 0;
        frameLooks_->start();
    }

    void centre() {
        restoring_ = false;
        if (window_.windowState() & kNotNormal) return;
        const QRect on = area_();
        const QRect free = availableArea(window_);
        if (on.isEmpty() || free.isEmpty()) return;
        centredBy_ = ObservedMargins::instance().assumedFor(window_);
        window_.move(
            centredPosition(window_.geometry(), centredBy_, knownMargins(window_), on, free));
    }

    QWidget& window_;
    const std::function<QRect()> area_;
    const bool firstShowingOnly_;
    bool shown_ = false;
    QMargins centredBy_;  // the frame margins the window was centred by
    QSize enlargedSize_;
    bool restoring_ = false;
    static constexpr int kFrameLookMs = 25;
    QTimer* frameLooks_ = nullptr;
    int looks_ = 0;
};

// Gives each new window of the application a FrameCentring on the main window as it is
// first shown.
class NewWindowCentring : public QObject {
public:
    explicit NewWindowCentring(QWidget& main) : QObject(&main), main_(&main) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!main_ || window == main_ || !window->isWindow() || !centred(*window)) return false;
        if (window->findChild<QObject*>(FrameCentring::kName, Qt::FindDirectChildrenOnly))
            return false;  // centred already, or by a rule of its own
        ObservedMargins::instance().note(*main_);
        QPointer<QWidget> main = main_;
        auto* centring = new FrameCentring(
            *window,
            [main] {
                if (!main) return QRect();
                if (main->isVisible() && !(main->windowState() & kNotNormal))
                    return main->frameGeometry();
                return availableArea(*main);
            },
            true);
        centring->showing();
        return false;
    }

private:
    // Boxes, dialogs and windows; not menus, tooltips and the like.
    static bool centred(const QWidget& window) {
        switch (window.windowType()) {
            case Qt::Window:
            case Qt::Dialog:
            case Qt::Sheet:
                return true;
            default:
                return false;
        }
    }

    QPointer<QWidget> main_;
};

}  // namespace

QPoint centredPosition(const QRect& client, const QMargins& frameMargins,
                       const QMargins& knownMargins, const QRect& on, const QRect& free) {
    QRect frame = client.marginsAdded(frameMargins);
    frame.moveCenter(on.center());
    // Within the screen's free area, and a frame larger than it keeps its title bar there.
    frame.moveRight(std::min(frame.right(), free.right()));
    frame.moveBottom(std::min(frame.bottom(), free.bottom()));
    frame.moveTopLeft({std::max(frame.left(), free.left()), std::max(frame.top(), free.top())});
    // QWidget::move puts the client area at the point plus the margins Qt knows.
    return frame.topLeft() + QPoint(frameMargins.left() - knownMargins.left(),
                                    frameMargins.top() - knownMargins.top());
}

void keepFrameCentred(QWidget& window) {
    new FrameCentring(
        window, [&window] { return availableArea(window); }, false);
}

void centreWindowsOn(QWidget& main) { new NewWindowCentring(main); }
