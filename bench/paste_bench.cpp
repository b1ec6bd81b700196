// Pasting draws on the offscreen platform: 10,000 pasted draws checked against a draw file
// of 1,000,000, written on top of it and shown by the window's reload and paint, against
// one full cycle of the same window (the file changed, reloaded and painted).
// Run: build/bench/paste_bench; a summary follows the table.
//
// The paste runs what "粘贴开奖" runs once the preview is confirmed, and the preview's
// own reading: the file read whole, the pasted text parsed and checked against every
// line, the stale check (the file's stamp and bytes read again), the atomic replace, the
// window's cycle and the paint. The preview's dialog is left out: it waits for the user.
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_common.h"
#include "bench_widgets.h"
#include "drawentry.h"
#include "drawgen.h"
#include "env.h"
#include "main.h"
#include "parameters.h"
#include "support/settingsfile.h"
#include "tallygrid.h"

namespace fs = std::filesystem;
using namespace ravelo;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kDraws = 1000000;
constexpr int kPasted = 10000;
constexpr int kRepetitions = 7;
const ravelo::CycleInput kSettings = {"50", "50", "1", ravelo::Order::Sequential};
constexpr const char* kPasteName = "paste/10000_into_1000000x50";
constexpr const char* kCycleName = "full_cycle/1000000x50";

struct Setup {
    fs::path folder;
    fs::path file;
    std::string original;  // the 1,000,000 draws
    std::string pasted;    // 10,000 newer draws, as a spreadsheet gives them
    std::unique_ptr<Tmain_> window;
    std::unique_ptr<bench::PaintWatch> watch;
    TallyGrid* grid = nullptr;
};
Setup* gSetup = nullptr;

// Runs the window's cycle as "确定" does and paints the grid at once.
void cycleAndPaint(Setup& s) {
    s.window->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    for (QWidget* part : {s.grid->viewport(), s.grid->horizontalHeader()->viewport(),
                          s.grid->verticalHeader()->viewport()})
        part->repaint();
}

// The file as it was before any paste, with a stamp of its own, and the table showing it.
void restore(Setup& s) {
    systemEnv().replaceFile(s.file, s.original);
    cycleAndPaint(s);
}

void BM_FullCycle(benchmark::State& state) {
    Setup& s = *gSetup;
    for (auto _ : state) {
        state.PauseTiming();
        restore(s);
        systemEnv().replaceFile(s.file, s.original);  // the same draws, a new file
        const int paints = s.watch->paints;
        state.ResumeTiming();
        cycleAndPaint(s);
        state.PauseTiming();
        if (s.window->tally().rowCount() != kDraws + 3 || s.watch->paints == paints) {
            state.SkipWithError("the cycle did not reload and paint the table");
            return;
        }
        state.ResumeTiming();
    }
}

void BM_Paste(benchmark::State& state) {
    Setup& s = *gSetup;
    for (auto _ : state) {
        state.PauseTiming();
        restore(s);
        const int paints = s.watch->paints;
        state.ResumeTiming();
        const DrawFileImage file = DrawFileImage::read(systemEnv(), s.file);
        const PastePlan plan = planPaste(file, s.pasted, 50);
        const DrawWrite write = writeDrawsOnTop(systemEnv(), s.file, file, plan.draws);
        cycleAndPaint(s);
        state.PauseTiming();
        if (plan.draws.size() != kPasted || write.outcome != WriteOutcome::Written ||
            s.window->tally().rowCount() != kDraws + kPasted + 3 || s.watch->paints == paints) {
            state.SkipWithError("the paste was not written and shown");
            return;
        }
        state.ResumeTiming();
    }
}

void printSummary(const bench::SummaryReporter& reporter) {
    std::printf("\nSummary (best of %d repetitions)\n", kRepetitions);
    if (const auto figures = reporter.both(kPasteName, kCycleName)) {
        const auto [paste, cycle] = *figures;
        std::printf(
            "  pasting %d draws into %d draws, written and shown: %.1f ms, one full cycle "
            "%.1f ms: %.2f x (<= 2)  %s\n",
            kPasted, kDraws, paste * 1e3, cycle * 1e3, paste / cycle,
            bench::verdict(paste <= 2 * cycle));
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char*> args;
    if (!bench::initialise(argc, argv, args)) return 1;

    Setup setup;
    setup.folder = bench::makeTempFolder("ravelo-paste-bench-");
    setup.file = setup.folder / "50.dat";
    DrawGenOptions options;
    options.draws = kDraws;
    options.numbers = 50;
    options.drawsPerYear = 900;
    setup.original = generateDraws(options);
    bench::writeFile(setup.file, setup.original);
    ravelo::testing::writeSettings(ravelo::settingsFile(setup.folder), kSettings);
    std::vector<std::string> lines;
    std::string issue = setup.original.substr(0, 7);
    for (int k = 0; k < kPasted; ++k) {
        issue = *issueAfter(issue);
        lines.push_back(issue + '\t' + std::to_string(k % 50 + 1) + "\r\n");
    }
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) setup.pasted += *line;
    {
        QApplication application(argc, argv);
        setup.window = std::make_unique<Tmain_>(systemEnv(), setup.folder);
        setup.grid = setup.window->findChild<TallyGrid*>(QStringLiteral("RzStringGrid1"));
        setup.watch = std::make_unique<bench::PaintWatch>(setup.grid->viewport());
        setup.window->resize(kWidth, kHeight);
        setup.window->show();
        while (setup.watch->paints == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        gSetup = &setup;

        bench::bestOf(benchmark::RegisterBenchmark(kCycleName, BM_FullCycle)
                          ->Unit(benchmark::kMillisecond)
                          ->UseRealTime()
                          ->Iterations(3),
                      kRepetitions);
        bench::bestOf(benchmark::RegisterBenchmark(kPasteName, BM_Paste)
                          ->Unit(benchmark::kMillisecond)
                          ->UseRealTime()
                          ->Iterations(3),
                      kRepetitions);
        bench::SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        setup.watch.reset();
        setup.window.reset();
        printSummary(reporter);
        benchmark::Shutdown();
    }
    std::error_code ec;
    fs::remove_all(setup.folder, ec);
    return 0;
}
