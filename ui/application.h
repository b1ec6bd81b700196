// The application object with the last-resort error report: an error that escapes any
// handler (out of memory where no handler of ours catches it, inside Qt's own event
// handling) is shown in a box once the event loop is back, and the program goes on,
// instead of ending it. Our handlers catch their own errors first (see reportErrors),
// so that Qt's state stays as it was; this only catches what they could not.
#pragma once

#include <QApplication>

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;
};
