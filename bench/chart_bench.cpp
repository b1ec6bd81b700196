// The trend chart on the offscreen platform at 1,000 and at 1,000,000 draws: opening it
// (the window up to its first paint, given the group's figures, which the main window
// works out once per load) and a redraw after a zoom step over the whole history. Run:
// build/bench/chart_bench; a summary against the target (the long history within 1.5 × the short
// one) follows the table.
#include <QApplication>
#include <QChartView>
#include <cstdio>
#include <map>
#include <memory>

#include "bench_common.h"
#include "cycle.h"
#include "drawgen.h"
#include "groupstats.h"
#include "layout.h"
#include "support/doubles.h"
#include "tally.h"
#include "trendchart.h"

namespace fs = std::filesystem;
using namespace ravelo;

namespace {

constexpr int kRepetitions = 7;
const CycleInput kInput = {"36", "6", "6", Order::Sequential};

using testing::NoStore;
using testing::NoWarnings;

fs::path gDataRoot;
std::map<int, std::unique_ptr<Ttally>> gTallies;
std::map<int, CycleResult> gCycles;  // what the cycle that filled each table did

// A table as the main window holds it after the confirm cycle over `draws` draws.
Ttally& tallyWith(int draws) {
    auto& tally = gTallies[draws];
    if (tally) return *tally;
    const fs::path folder = gDataRoot / std::to_string(draws);
    fs::create_directory(folder);
    DrawGenOptions options;
    options.draws = draws;
    options.numbers = 36;
    options.drawsPerYear = draws <= 10000 ? 365 : 900;
    bench::writeFile(folder / "36.dat", generateDraws(options));
    tally = std::make_unique<Ttally>();
    tally->setCell(0, 0, "序数");
    tally->setCell(1, 0, "号码");
    tally->setColWidth(0, 65);
    tally->setColWidth(1, 35);
    tally->setWidth(1280);
    NoWarnings warnings;
    NoStore store;
    gCycles[draws] = confirmCycle(systemEnv(), folder, kInput, *tally, warnings, store);
    return *tally;
}

// Painted now, not queued: what the user waits for.
void paintNow(TrendChart& chart) {
    auto* view = chart.findChild<QChartView*>();
    view->viewport()->repaint();
}

void BM_Open(benchmark::State& state, int draws) {
    const Ttally& tally = tallyWith(draws);
    // The figures belong to the load: the window works them out once per load.
    const std::optional<GroupStats> stats = groupStatsAt(tally, gCycles[draws], 2);
    for (auto _ : state) {
        TrendChart chart(tally, *stats, nullptr);
        chart.setAttribute(Qt::WA_DeleteOnClose, false);
        chart.resize(900, 480);
        chart.show();
        QCoreApplication::processEvents();
        paintNow(chart);
        state.PauseTiming();
        chart.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Zoom(benchmark::State& state, int draws) {
    const Ttally& tally = tallyWith(draws);
    TrendChart chart(tally, *groupStatsAt(tally, gCycles[draws], 2), nullptr);
    chart.setAttribute(Qt::WA_DeleteOnClose, false);
    chart.resize(900, 480);
    chart.show();
    QCoreApplication::processEvents();
    chart.showRange(0, draws + 1);  // the whole history
    bool in = true;
    for (auto _ : state) {
        // A wheel notch in, then out again: every step spans nearly the whole history.
        chart.zoom(in ? 0.8 : 1.25, draws / 2.0);
        in = !in;
        paintNow(chart);
    }
}

// The figures of every group, as the window works them out once after a load.
void BM_Stats(benchmark::State& state, int draws) {
    const Ttally& tally = tallyWith(draws);
    for (auto _ : state) benchmark::DoNotOptimize(groupStats(tally, gCycles[draws]));
}

std::string statsName(int draws) { return "stats/" + std::to_string(draws) + "draws"; }
std::string openName(int draws) { return "open/" + std::to_string(draws) + "draws"; }
std::string zoomName(int draws) { return "zoom/" + std::to_string(draws) + "draws"; }

void printSummary(const bench::SummaryReporter& reporter) {
    std::printf("\nSummary (best of %d repetitions)\n", kRepetitions);
    for (const auto& [what, name] :
         {std::pair("opening the trend chart", openName),
          std::pair("redrawing it after a zoom step over the whole history", zoomName)}) {
        const auto figures = reporter.both(name(1000), name(1000000));
        if (!figures) continue;
        const auto [small, large] = *figures;
        std::printf("  %s: %.2f ms at 1,000 draws, %.2f ms at 1,000,000: %.2f x (<= 1.5)  %s\n",
                    what, small * 1e3, large * 1e3, large / small,
                    bench::verdict(large <= 1.5 * small));
    }
    if (const auto figures = reporter.both(statsName(1000), statsName(1000000))) {
        const auto [small, large] = *figures;
        std::printf(
            "  for comparison, the figures of all 6 groups, once per load: %.3f ms at 1,000 "
            "draws, %.1f ms at 1,000,000 (%.0f x: linear)\n",
            small * 1e3, large * 1e3, large / small);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char*> args;
    if (!bench::initialise(argc, argv, args)) return 1;
    gDataRoot = bench::makeTempFolder("ravelo-chart-bench-");
    {
        QApplication application(argc, argv);
        for (const int draws : {1000, 1000000}) {
            tallyWith(draws);
            bench::bestOf(benchmark::RegisterBenchmark(openName(draws).c_str(), BM_Open, draws)
                              ->Unit(benchmark::kMillisecond)
                              ->UseRealTime()
                              ->MinTime(0.3),
                          kRepetitions);
            bench::bestOf(benchmark::RegisterBenchmark(statsName(draws).c_str(), BM_Stats, draws)
                              ->Unit(benchmark::kMillisecond)
                              ->UseRealTime()
                              ->MinTime(0.3),
                          kRepetitions);
            bench::bestOf(benchmark::RegisterBenchmark(zoomName(draws).c_str(), BM_Zoom, draws)
                              ->Unit(benchmark::kMillisecond)
                              ->UseRealTime()
                              ->MinTime(0.3),
                          kRepetitions);
        }
        bench::SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printSummary(reporter);
        gTallies.clear();
        benchmark::Shutdown();
    }
    std::error_code ec;
    fs::remove_all(gDataRoot, ec);
    return 0;
}
