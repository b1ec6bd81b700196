// The program: the main window over the data folder beside the executable, the help
// window hidden until asked for, then the message loop until the main window closes.
#include "main.h"

#include <QApplication>

#include "hlp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravelo"));

    Tmain_ main_(QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    Thelp help;
    main_.setHelpWindow(&help);
    // The first resize runs the confirm cycle: the table is there without any action.
    main_.showMaximized();
    return application.exec();
}
