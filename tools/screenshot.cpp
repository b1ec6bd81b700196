// ravelo-screenshot [--trend] OUTPUT.png: the main window as the program itself draws
// it, over a temporary data folder holding the shipped sample and the grouping X=36,
// 6 × 6 by interval; with --trend, the trend chart of the first group as its context
// menu opens it. Runs on the offscreen platform, in the language of the locale as the
// program would (LANG=en_US.UTF-8 for English).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "env.h"
#include "groupcharts.h"
#include "main.h"
#include "trendchart.h"
#include "translations.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installQtTranslations(application);
    installRaveloTranslations(application, QStringLiteral(RAVELO_TRANSLATIONS_DIR));
    const bool trend = argc == 3 && QByteArray(argv[1]) == "--trend";
    if (argc != 2 && !trend) {
        std::fprintf(stderr, "usage: ravelo-screenshot [--trend] OUTPUT.png\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[argc - 1]);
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
    if (!trend) return window.grab().save(output) ? 0 : 1;
    TrendChart* chart = window.findChild<GroupCharts*>()->openTrendChart(2);
    if (!chart) return 1;
    chart->resize(900, 480);
    QCoreApplication::processEvents();
    return chart->grab().save(output) ? 0 : 1;
}
