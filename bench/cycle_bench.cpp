// The confirm cycle of the real window (offscreen) at 1,000,000 draws × 50 groups, with
// no chart open against the trend chart (over the whole history) and the current-miss
// chart open: a resize whose cycle keeps the rows, and one whose cycle reloads them (the
// groups typed as 50 and as 050 in turn: other texts, the same table, so that every
// cycle loads the whole file again and the charts count it again). Each is timed from the resize to
// the end of the events it queued, paints included. Run: build/bench/cycle_bench; a summary with
// the verdicts (unchanged cycle with charts <= 1.2 × without, reload <= 1.3 ×) follows.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench_common.h"
#include "cycle.h"
#include "drawgen.h"
#include "env.h"
#include "groupcharts.h"
#include "main.h"
#include "parameters.h"
#include "support/settingsfile.h"
#include "tally.h"
#include "trendchart.h"

namespace fs = std::filesystem;
using namespace ravelo;

namespace {

constexpr int kDraws = 1000000;
constexpr int kGroups = 50;
constexpr int kRepetitions = 7;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

fs::path gFolder;
std::unique_ptr<Tmain_> gWindow;

Tmain_& window() {
    if (gWindow) return *gWindow;
    gFolder = bench::makeTempFolder("ravelo-cycle-bench-");
    DrawGenOptions options;
    options.draws = kDraws;
    options.numbers = kGroups;
    options.drawsPerYear = 900;
    bench::writeFile(gFolder / "50.dat", generateDraws(options));
    testing::writeSettings(settingsFile(gFolder), {"50", "50", "1", Order::Sequential});
    // A stamp younger than the file system's clock tick is never trusted, and a draw file
    // the user keeps is older than that: wait it out once.
    std::this_thread::sleep_for(std::chrono::nanoseconds(kStampTickNs) +
                                std::chrono::milliseconds(100));
    gWindow = std::make_unique<Tmain_>(systemEnv(), gFolder);
    gWindow->resize(kWidth, kHeight);
    gWindow->show();
    QCoreApplication::processEvents();
    return *gWindow;
}

GroupCharts& charts() { return *window().findChild<GroupCharts*>(); }

void showCharts(bool shown) {
    GroupCharts& c = charts();
    if (!shown) {
        for (TrendChart* chart : c.trendCharts()) chart->close();
        if (c.currentMissChart()) c.currentMissChart()->close();
    } else {
        if (TrendChart* trend = c.openTrendChart(2)) trend->showRange(0, kDraws + 1);
        c.openCurrentMissChart();
    }
    QCoreApplication::processEvents();
}

bool chartsShown() {
    GroupCharts& c = charts();
    return !c.trendCharts().isEmpty() && c.currentMissChart() && c.currentMissChart()->isVisible();
}

void BM_Cycle(benchmark::State& state, bool reload, bool withCharts) {
    Tmain_& w = window();
    if (w.tally().rowCount() != kDraws + 3) {
        state.SkipWithError("the window did not load the table");
        return;
    }
    showCharts(withCharts);
    QLineEdit* groups = w.findChild<QLineEdit*>(QStringLiteral("LabeledEdit2"));
    // Settle the rows first: the memo is current from here on.
    groups->setText(QStringLiteral("50"));
    w.resize(kWidth, kHeight);
    QCoreApplication::processEvents();
    bool narrow = false;
    bool right = true;
    for (auto _ : state) {
        if (reload) {
            state.PauseTiming();
            groups->setText(groups->text().size() == 2 ? QStringLiteral("050")
                                                       : QStringLiteral("50"));
            state.ResumeTiming();
        }
        narrow = !narrow;
        w.resize(narrow ? kWidth - 40 : kWidth, kHeight);
        QCoreApplication::processEvents();
        right = right && w.lastCycle().finished && w.lastCycle().reloaded == reload &&
                chartsShown() == withCharts;
    }
    if (!right) state.SkipWithError("a cycle did not do what was measured");
}

std::string name(bool reload, bool withCharts) {
    return std::string(reload ? "reload" : "unchanged") + (withCharts ? "/charts" : "/nocharts");
}

void printSummary(const bench::SummaryReporter& reporter) {
    std::printf("\nSummary (best of %d repetitions), %d draws x %d groups, offscreen\n",
                kRepetitions, kDraws, kGroups);
    struct Target {
        bool reload;
        double limit;
        const char* what;
    };
    for (const Target t :
         {Target{false, 1.2, "resize, rows kept"}, Target{true, 1.3, "resize, file changed"}}) {
        const auto figures = reporter.both(name(t.reload, true), name(t.reload, false));
        if (!figures) continue;
        const auto [with, without] = *figures;
        std::printf("  %s: %.2f ms with both charts open, %.2f ms without: %.2f x (<= %.1f)  %s\n",
                    t.what, with * 1e3, without * 1e3, with / without, t.limit,
                    bench::verdict(with <= t.limit * without));
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char*> args;
    if (!bench::initialise(argc, argv, args)) return 1;
    {
        QApplication application(argc, argv);
        for (const bool reload : {false, true}) {
            for (const bool withCharts : {false, true}) {
                bench::bestOf(benchmark::RegisterBenchmark(name(reload, withCharts).c_str(),
                                                           BM_Cycle, reload, withCharts)
                                  ->Unit(benchmark::kMillisecond)
                                  ->UseRealTime()
                                  ->MinTime(0.3),
                              kRepetitions);
            }
        }
        bench::SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printSummary(reporter);
        gWindow.reset();
    }
    std::error_code ec;
    fs::remove_all(gFolder, ec);
    return 0;
}
