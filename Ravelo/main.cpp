// The program: the main window over its data folder (see dataFolder), the help window
// hidden until asked for, then the message loop until the main window closes.
#include "main.h"

#include <QApplication>
#include <QDir>

#include "appicon.h"
#include "datafolder.h"
#include "hlp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ravelo"));
    QGuiApplication::setDesktopFileName(QStringLiteral(RAVELO_APP_ID));
    QApplication::setWindowIcon(appIcon());

    const QString folder =
        QDir(dataFolder(QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath()))
            .path();
    Tmain_ main_(folder);
    // The title says where the draw files are: beside the program or in the user's folder.
    main_.setWindowTitle(main_.windowTitle() + QStringLiteral(" — ") +
                         QDir::toNativeSeparators(folder));
    Thelp help;
    main_.setHelpWindow(&help);
    // The first resize runs the confirm cycle: the table is there without any action.
    main_.showMaximized();
    return application.exec();
}
