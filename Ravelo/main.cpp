// The program: the main window over its data folder (see dataFolder), the help window
// hidden until asked for, then the message loop until the main window closes.
#include "main.h"

#include <QDir>
#include <filesystem>
#include <optional>

#include "about.h"
#include "appicon.h"
#include "application.h"
#include "commandline.h"
#include "datafolder.h"
#include "env.h"
#include "heap.h"
#include "hlp.h"
#include "messageboxes.h"
#include "qtpath.h"
#include "translations.h"

int main(int argc, char** argv) {
    ravelo::returnLargeBlocksToTheSystem();
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus) return *commandLine.exitStatus;
    DisplayGuard display(commandLine.noDisplayLine);
    Application application(argc, argv);
    display.reached();
    installQtTranslations(application);
    QApplication::setApplicationName(QStringLiteral("Ravelo"));
    QApplication::setApplicationVersion(programVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral(RAVELO_APP_ID));
    QApplication::setWindowIcon(appIcon());

    // The executable's folder from its own path in the system's form: a folder name in
    // any encoding (GBK from a Chinese archive) stays what it is.
    ravelo::Env& env = ravelo::systemEnv();
    const std::optional<std::filesystem::path> exe = env.executableFolder();
    // Without its folder the program still says so in the user's language if Qt can find it.
    installRaveloTranslations(
        application,
        translationsFolder(
            exe ? *exe : QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath()));
    if (!exe) {
        // Without it any path would be a guess: read nothing, write nothing.
        showErrorReport(nullptr, noProgramFolderText());
        return 1;
    }
    std::filesystem::path folder;
    try {
        folder = dataFolder(env, *exe);
    } catch (const ravelo::Error& error) {
        // No folder, or one that could not be made whole: nothing was touched.
        showErrorReport(nullptr, errorText(error));
        return 1;
    } catch (const std::exception& error) {
        showErrorReport(nullptr, unexpectedErrorText(error));
        return 1;
    }
    Tmain_ main_(env, folder);
    // An installed copy keeps its draw files in the user's folder, which nobody would
    // guess: the title names it. A portable copy's are beside the program: no name needed.
    if (folder != *exe / "data") {
        main_.setWindowTitle(main_.windowTitle() + QStringLiteral(" — ") + shownPath(folder));
    }
    Thelp help;
    help.setDataFolder(QDir::toNativeSeparators(QDir(folder).absolutePath()));
    main_.setHelpWindow(&help);
    // The first resize runs the confirm cycle: the table is there without any action.
    main_.showMaximized();
    return application.exec();
}
