// Centring a window's frame, title bar and borders included.
//
// keepFrameCentred: on the available area of the window's screen, at once, whenever the
// window is shown in its normal state, and whenever it is restored from maximized or full
// screen. The main and the help window use it.
//
// centreWindowsOn: every other window of the application (boxes, dialogs, charts) on the
// main window's frame at its first showing, or on the main window's screen while that is
// maximized, full screen, minimized or not shown; always within the screen's free area.
//
// A window manager decorates a window only once it is mapped, so before the first showing
// the frame is taken to be the client area; as soon as the real frame is known the window
// is centred again (it is looked for at each move, activation and paint, and every 25 ms
// for a second after the showing, since a window manager that keeps the client in place
// sends no move), and so is a window that resizes itself while it is being shown (a
// message box fits its text then). Moves and resizes by the user are left alone.
// A decorated window whose frame margins Qt does not know yet is taken to have those the
// window manager gave our other windows.
#pragma once

class QMargins;
class QPoint;
class QRect;
class QWidget;

void keepFrameCentred(QWidget& window);
void centreWindowsOn(QWidget& main);

// Where to move (QWidget::move) a window whose client area is `client` so that its frame,
// `frameMargins` around it, is centred on `on` and kept within `free`; `knownMargins` are
// the margins Qt knows of the window, which move() adds to the point.
QPoint centredPosition(const QRect& client, const QMargins& frameMargins,
                       const QMargins& knownMargins, const QRect& on, const QRect& free);
