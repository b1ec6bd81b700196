// The command line, read before any window system is reached, so that it works without a
// display: --help and --version print and end the program, an unknown option or any
// other argument ends it with the usage on standard error (status 2). Qt's own options
// (-platform, -style ...) are accepted and left for the application to take.
#pragma once

#include <QString>
#include <optional>

struct CommandLine {
    std::optional<int> exitStatus;  // set when the program ends here
    QString noDisplayLine;          // what to say when no display can be reached
};

CommandLine readCommandLine(int argc, char** argv);

// Alive while the QApplication is made: where no display can be reached, Qt would abort
// with a long advice about reinstalling; instead the program says so in one line on
// standard error and exits with status 1. Qt's messages meanwhile are held, and passed
// on once reached() says the display was found.
class DisplayGuard {
public:
    explicit DisplayGuard(QString noDisplayLine);
    ~DisplayGuard();
    void reached();

    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};
