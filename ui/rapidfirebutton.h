// RapidFireButton: an image button that fires while held. Besides the ordinary click, a
// press held for the repeat delay fires a click, then one every repeat interval, but only
// while the button keeps the mouse: a modal window that opens over it, another window that
// becomes active, or the button being hidden ends the repeating, as moving off it does.
// Without that, a click that opens a modal window repeats for ever, since the release goes
// to the modal window and never reaches the button.
#pragma once

#include <QToolButton>

class RapidFireButton : public QToolButton {
    Q_OBJECT

public:
    explicit RapidFireButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
