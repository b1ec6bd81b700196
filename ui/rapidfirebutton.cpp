#include "rapidfirebutton.h"

#include <QEvent>

RapidFireButton::RapidFireButton(QWidget* parent) : QToolButton(parent) { setAutoRepeat(true); }

bool RapidFireButton::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowBlocked:     // a modal window took the mouse
        case QEvent::WindowDeactivate:  // so did another window
        case QEvent::Hide:
        case QEvent::UngrabMouse:
            // No longer down: the repeat timer stops and a late release clicks nothing.
            setDown(false);
            break;
        default:
            break;
    }
    return QToolButton::event(event);
}
