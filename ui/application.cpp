#include "application.h"

#include "messageboxes.h"

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    reportErrorsLater(nullptr, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
