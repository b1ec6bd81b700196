// The two kinds of box the program shows: the engine's warning, and the standard error
// report, which ends the current operation and leaves the window usable.
#pragma once

#include <QString>
#include <exception>
#include <new>

#include "errors.h"
#include "layout.h"

class QWidget;

// The engine's warning: a modal box with a warning icon and no owner window.
class MessageBoxWarnings : public ravelo::WarningSink {
public:
    void warning(const std::string& caption, const std::string& text) override;

    // While set, warnings are dropped: for a cycle whose warning the user has already had.
    bool muted = false;
};

// The error box: caption "Ravelo", an error icon, the message as it is.
void showErrorReport(QWidget* owner, const QString& message);

// One of our errors in the user's language: its kind worded by the window, with its values.
QString errorText(const ravelo::Error& error);

// The text for an error that is not one of ours: what the library names it ("bad_alloc",
// "basic_filebuf::underflow ...") means nothing to a user, so the box says what failed.
QString unexpectedErrorText(const std::exception& error);
// What is known of an error that is no exception at all: nothing.
QString unknownErrorText();
// The program cannot find its own folder, so it stops before touching any file.
QString noProgramFolderText();

// The error report's text for whatever a handler threw; call inside a catch block only.
QString currentErrorText();

// Shows the error report once the event loop is back, for a handler that must not open a
// box where it runs (painting, a model the view asks for data); failures that come while
// one is waiting or open are not told again.
void postErrorReport(QWidget* owner, const QString& message);

// Runs a handler; whatever it throws is shown by the error report instead of escaping
// into the event loop.
template <class Handler>
void reportErrors(QWidget* owner, Handler&& handler) {
    try {
        handler();
    } catch (...) {
        showErrorReport(owner, currentErrorText());
    }
}

// The same for handlers that must not open a box where they run (see postErrorReport).
// Returns false when the handler threw.
template <class Handler>
bool reportErrorsLater(QWidget* owner, Handler&& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        postErrorReport(owner, currentErrorText());
        return false;
    }
}
