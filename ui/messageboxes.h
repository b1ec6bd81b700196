// The two kinds of box the program shows: the engine's warning, and the standard error
// report, which ends the current operation and leaves the window usable.
#pragma once

#include <QString>
#include <exception>

#include "layout.h"

class QWidget;

// The engine's warning: a modal box with a warning icon and no owner window.
class MessageBoxWarnings : public ravelo::WarningSink {
public:
    void warning(const std::string& caption, const std::string& text) override;
};

// The error box: caption "Ravelo", an error icon, the message as it is.
void showErrorReport(QWidget* owner, const QString& message);

// Runs a handler; whatever it throws is shown by the error report instead of escaping
// into the event loop.
template <class Handler>
void reportErrors(QWidget* owner, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorReport(owner, QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorReport(owner, QStringLiteral("Unknown error"));
    }
}
