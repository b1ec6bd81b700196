// ravelo-screenshot OUTPUT.png: the main window as the program itself draws it, over a
// temporary data folder holding the shipped sample and the grouping X=36, 6 × 6 by
// interval. Runs on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "env.h"
#include "main.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ravelo-screenshot OUTPUT.png\n");
        return 2;
    }
    QTemporaryDir data;
    QFile settings(data.filePath(QStringLiteral("set.ini")));
    if (!data.isValid() || !settings.open(QIODevice::WriteOnly) ||
        settings.write("[Ravelo]\r\nX=36\r\nMode_1=6\r\nMode_2=6\r\nR1=0\r\n") < 0 ||
        !QFile::copy(QStringLiteral(RAVELO_SAMPLE_DRAWS),
                     data.filePath(QStringLiteral("36.dat")))) {
        std::fprintf(stderr, "cannot prepare the data folder\n");
        return 1;
    }
    settings.close();

    Tmain_ window(ravelo::systemEnv(), QDir(data.path()).filesystemAbsolutePath());
    window.resize(960, 560);
    window.show();
    window.Timer1Timer();
    QCoreApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
