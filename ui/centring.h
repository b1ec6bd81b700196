// Centring a window's frame, title bar and borders included, on the available area of its
// screen: at once, whenever the window is shown in its normal state, and whenever it is
// restored from maximized or full screen. Used by every window of the program.
//
// A window manager decorates a window only once it is mapped, so before the first showing
// the frame is taken to be the client area; as soon as the real frame is known the window
// is centred again. Moves and resizes by the user are left alone.
#pragma once

class QWidget;

void keepFrameCentred(QWidget& window);
