// ravelo-screenshot [--trend | --paste | --check] OUTPUT.png: the main window as the
// program itself draws it, over a temporary data folder holding the shipped sample and
// the grouping X=36, 6 × 6 by interval; with --trend, the trend chart of the first group
// as its context menu opens it; with --paste, the preview of a paste of lines as a web
// page gives them; with --check, the check of the sample with a few lines typed amiss.
// Runs on the offscreen platform, in the language of the locale as the program would
// (LANG=en_US.UTF-8 for English).
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "drawcheckpanel.h"
#include "env.h"
#include "groupcharts.h"
#include "main.h"
#include "pastepreview.h"
#include "settings.h"
#include "support/settingsfile.h"
#include "translations.h"
#include "trendchart.h"

namespace {

// The sample with lines as a hurried hand types them: a one-digit number, two spaces, a
// number beyond 36, a draw typed twice, one left out and the newest at the bottom.
QByteArray typedAmiss(QByteArray draws) {
    QList<QByteArray> lines = draws.split('\n');
    lines[2] = "2024363 5\r";
    lines[5] = "2024360  31\r";
    lines[9] = "2024356 73\r";
    lines.insert(12, lines[10]);
    lines.removeAt(20);
    lines.insert(lines.size() - 1, "2024366 07\r");
    return lines.join('\n');
}

// Grabs the first shown top-level widget of this kind into `output` once the event loop
// shows it, then closes it.
template <class Window>
void grabWhenShown(const QString& output, bool& saved) {
    QTimer::singleShot(50, [output, &saved] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<Window*>(widget);
            if (!window || !window->isVisible()) continue;
            saved = window->grab().save(output);
            window->close();
            return;
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installQtTranslations(application);
    installRaveloTranslations(application, QStringLiteral(RAVELO_TRANSLATIONS_DIR));
    const QByteArray mode = argc == 3 ? QByteArray(argv[1]) : QByteArray();
    const bool trend = mode == "--trend";
    if (argc != 2 && !trend && mode != "--paste" && mode != "--check") {
        std::fprintf(stderr, "usage: ravelo-screenshot [--trend | --paste | --check] OUTPUT.png\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[argc - 1]);
    QTemporaryDir data;
    const std::filesystem::path folder = QDir(data.path()).filesystemAbsolutePath();
    bool prepared = data.isValid() && QFile::copy(QStringLiteral(RAVELO_SAMPLE_DRAWS),
                                                  data.filePath(QStringLiteral("36.dat")));
    try {
        // 36 as 6 groups of 6, interval, as the shipped set.ini has it.
        if (prepared)
            ravelo::testing::writeSettings(ravelo::settingsFile(folder),
                                           {"36", "6", "6", ravelo::Order::Interval});
    } catch (const std::exception&) {
        prepared = false;
    }
    if (!prepared) {
        std::fprintf(stderr, "cannot prepare the data folder\n");
        return 1;
    }
    if (mode == "--check") {
        QFile sample(data.filePath(QStringLiteral("36.dat")));
        if (!sample.open(QIODevice::ReadOnly)) return 1;
        const QByteArray amiss = typedAmiss(sample.readAll());
        sample.close();
        if (!sample.remove() || !sample.open(QIODevice::WriteOnly) || sample.write(amiss) < 0)
            return 1;
        sample.close();
    }

    Tmain_ window(ravelo::systemEnv(), folder);
    window.resize(960, 560);
    window.show();
    window.Timer1Timer();
    QCoreApplication::processEvents();
    bool saved = false;
    if (mode == "--paste") {
        QGuiApplication::clipboard()->setText(QStringLiteral(
            "近期开奖\n期号\t开奖号码\t开奖日期\n第2024368期\t０５\n第2024367期\t31\n"
            "2024366期：7\n2024365\t26\n2024364\t9\t2024-12-30\n"));
        grabWhenShown<PastePreview>(output, saved);
        window.findChild<QAbstractButton*>(QStringLiteral("DrawPaste"))->click();
        return saved ? 0 : 1;
    }
    if (mode == "--check") {
        window.findChild<QAbstractButton*>(QStringLiteral("DrawCheck"))->click();
        auto* panel = window.findChild<DrawCheckPanel*>();
        if (!panel) return 1;
        QCoreApplication::processEvents();
        return panel->grab().save(output) ? 0 : 1;
    }
    if (!trend) return window.grab().save(output) ? 0 : 1;
    TrendChart* chart = window.findChild<GroupCharts*>()->openTrendChart(2);
    if (!chart) return 1;
    chart->resize(900, 480);
    QCoreApplication::processEvents();
    return chart->grab().save(output) ? 0 : 1;
}
