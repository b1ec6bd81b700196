// The window on the offscreen platform: painting the visible part of the grid with 100
// and with 1,000,000 table rows, and start-up to the first painted table against a bare
// Qt window of the same size. Run: build/bench/ui_bench; a summary follows the table.
//
// Each start-up runs in a freshly started copy of this program, timed from the creation
// of the QApplication to the end of the first paint of the grid (or of the bare window).
// The time from the start of that process is shown beside it.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench_common.h"
#include "bench_widgets.h"
#include "drawgen.h"
#include "env.h"
#include "heap.h"
#include "main.h"
#include "parameters.h"
#include "support/child.h"
#include "support/settingsfile.h"
#include "tallygrid.h"
#include "uifont.h"

namespace fs = std::filesystem;
using namespace ravelo;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSampleDraws = 2190;  // six years of the daily 36-number game
constexpr int kRepetitions = 7;
const CycleInput kSettings = {"36", "6", "6", Order::Sequential};
constexpr const char* kStartupChildFlag = "--startup-child";

fs::path gDataRoot;

// A data folder whose table, after the confirm cycle, has `rows` rows.
fs::path dataFolderWithRows(const std::string& name, int rows) {
    const fs::path folder = gDataRoot / name;
    fs::create_directory(folder);
    DrawGenOptions options;
    options.draws = rows - 3;
    options.numbers = 36;
    options.drawsPerYear = options.draws <= 10000 ? 365 : 900;
    bench::writeFile(folder / "36.dat", generateDraws(options));
    testing::writeSettings(settingsFile(folder), kSettings);
    return folder;
}

using bench::PaintWatch;

// For comparison only: a window that shows one line of the table's texts in the window's
// font, which costs the font set-up that any window with text pays.
class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(uiFont(13));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("序数 号码 30行统计 01.02.03"));
    }
};

TallyGrid* gridOf(Tmain_& window) {
    return window.findChild<TallyGrid*>(QStringLiteral("RzStringGrid1"));
}

QWidget* gridViewport(Tmain_& window) {
    TallyGrid* grid = gridOf(window);
    return grid ? grid->viewport() : nullptr;
}

// Start-up, in the fresh process: prints the nanoseconds from the QApplication's creation
// to the end of the first paint, or -1 when the table was not there by then.
int startupChild(const std::string& kind, const char* folder) {
    const auto start = std::chrono::steady_clock::now();
    int argc = 1;
    char name[] = "ui_bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    std::unique_ptr<QWidget> window;
    QWidget* painted = nullptr;
    Tmain_* mainWindow = nullptr;
    if (kind == "window") {
        mainWindow = new Tmain_(ravelo::systemEnv(), folder);
        window.reset(mainWindow);
        painted = gridViewport(*mainWindow);
    } else {
        window = kind == "text" ? std::make_unique<TextWindow>() : std::make_unique<QWidget>();
        painted = window.get();
    }
    if (!painted) return 1;
    std::unique_ptr<bench::CellCount> cells;
    if (mainWindow) cells = std::make_unique<bench::CellCount>(gridOf(*mainWindow));
    PaintWatch watch(painted);
    window->resize(kWidth, kHeight);
    window->show();
    while (watch.paints == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(watch.lastPainted - start);
    // The first paint of the grid shows the table's cells.
    const bool filled =
        !mainWindow || (mainWindow->tally().rowCount() == kSampleDraws + 3 && cells->cells > 0);
    std::printf("%lld\n", filled ? static_cast<long long>(ns.count()) : -1LL);
    std::fflush(stdout);
    std::_Exit(0);  // the tear-down is no part of the start-up
}

// Runs one start-up child; returns the in-process and the whole-process seconds.
bool runStartup(const std::string& kind, const fs::path& folder, double& inProcess,
                double& wholeProcess) {
    const auto start = std::chrono::steady_clock::now();
    const testing::ChildEnd child =
        testing::runThisProgramAgain("ui_bench", {kStartupChildFlag, kind, folder.string()});
    if (!child.firstLineAt) return false;
    const auto end = *child.firstLineAt;  // the whole process up to its figure, no tear-down
    const std::string out = child.output.substr(0, child.output.find('\n'));
    const long long ns = out.empty() ? -1 : std::atoll(out.c_str());
    if (!child.ok() || ns < 0) return false;
    inProcess = ns * 1e-9;
    wholeProcess = std::chrono::duration<double>(end - start).count();
    return true;
}

fs::path gStartupFolder;

void BM_Startup(benchmark::State& state, std::string kind) {
    double whole = 0;
    for (auto _ : state) {
        double inProcess = 0, wholeProcess = 0;
        if (!runStartup(kind, gStartupFolder, inProcess, wholeProcess)) {
            state.SkipWithError("the start-up process failed or painted no table");
            return;
        }
        state.SetIterationTime(inProcess);
        whole += wholeProcess;
    }
    state.counters["process_ms"] =
        benchmark::Counter(whole * 1e3, benchmark::Counter::kAvgIterations);
}

// The painted windows live for the whole run, shared by the repetitions.
struct PaintWindow {
    std::unique_ptr<Tmain_> window;
    std::unique_ptr<PaintWatch> watch;
    std::unique_ptr<bench::CellCount> cells;
    TallyGrid* grid = nullptr;
};
std::map<int, fs::path> gPaintFolders;
std::map<int, std::unique_ptr<PaintWindow>> gPaintWindows;  // gone before the QApplication

PaintWindow* paintWindow(int rows) {
    auto& slot = gPaintWindows[rows];
    if (!slot) {
        auto made = std::make_unique<PaintWindow>();
        made->window = std::make_unique<Tmain_>(ravelo::systemEnv(), gPaintFolders[rows]);
        made->grid = made->window->findChild<TallyGrid*>(QStringLiteral("RzStringGrid1"));
        if (!made->grid) return nullptr;
        made->cells = std::make_unique<bench::CellCount>(made->grid);
        made->watch = std::make_unique<PaintWatch>(made->grid->viewport());
        made->window->resize(kWidth, kHeight);
        made->window->show();
        while (made->watch->paints == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (made->window->tally().rowCount() != rows) return nullptr;
        slot = std::move(made);
    }
    return slot.get();
}

void BM_Paint(benchmark::State& state, int rows) {
    PaintWindow* w = paintWindow(rows);
    if (!w) {
        state.SkipWithError("the window did not show the table");
        return;
    }
    QWidget* const parts[] = {w->grid->viewport(), w->grid->horizontalHeader()->viewport(),
                              w->grid->verticalHeader()->viewport()};
    const int before = w->watch->paints;
    long fewest = -1;  // cells painted by the repaint that painted fewest
    for (auto _ : state) {
        const long cellsBefore = w->cells->cells;
        for (QWidget* part : parts) part->repaint();  // painted at once, not queued
        const long painted = w->cells->cells - cellsBefore;
        if (fewest < 0 || painted < fewest) fewest = painted;
    }
    if (w->watch->paints - before != static_cast<int>(state.iterations()) || fewest <= 0) {
        state.SkipWithError("a repaint did not paint the grid's cells");
        return;
    }
    state.counters["cells"] = static_cast<double>(fewest);
}

std::string paintName(int rows) { return "paint/" + std::to_string(rows) + "rows"; }
std::string startupName(const std::string& kind) { return "startup/" + kind; }

void registerAll() {
    for (const int rows : {100, 1000000}) {
        bench::bestOf(benchmark::RegisterBenchmark(paintName(rows).c_str(), BM_Paint, rows)
                          ->Unit(benchmark::kMillisecond)
                          ->UseRealTime()
                          ->MinTime(0.2),
                      kRepetitions);
    }
    for (const std::string kind : {"window", "bare", "text"}) {
        bench::bestOf(benchmark::RegisterBenchmark(startupName(kind).c_str(), BM_Startup, kind)
                          ->Unit(benchmark::kMillisecond)
                          ->UseManualTime()
                          ->Iterations(1),
                      kRepetitions);
    }
}

void printSummary(const bench::SummaryReporter& reporter) {
    std::printf("\nSummary (best of %d repetitions)\n", kRepetitions);
    if (const auto figures = reporter.both(paintName(100), paintName(1000000))) {
        const auto [small, large] = *figures;
        std::printf(
            "  painting the grid and its headers, %dx%d window: %.3f ms at 100 rows, %.3f ms "
            "at 1,000,000 rows: %.2f x (<= 1.2)  %s\n",
            kWidth, kHeight, small * 1e3, large * 1e3, large / small,
            bench::verdict(large <= 1.2 * small));
        const auto& c = reporter.results.at(paintName(1000000)).counters;
        if (c.count("cells"))
            std::printf("    cells painted by each repaint at 1,000,000 rows: %.0f\n",
                        c.at("cells").value);
    }
    if (const auto figures = reporter.both(startupName("window"), startupName("bare"))) {
        const auto [window, bare] = *figures;
        std::printf(
            "  start-up to the first painted table (36.dat, %d draws): %.1f ms, a bare "
            "window %.1f ms: %.2f x (<= 1.25)  %s\n",
            kSampleDraws, window * 1e3, bare * 1e3, window / bare,
            bench::verdict(window <= 1.25 * bare));
        const auto& w = reporter.results.at(startupName("window")).counters;
        const auto& b = reporter.results.at(startupName("bare")).counters;
        if (w.count("process_ms") && b.count("process_ms")) {
            std::printf("    from the start of the process: %.1f ms against %.1f ms: %.2f x\n",
                        w.at("process_ms").value, b.at("process_ms").value,
                        w.at("process_ms").value / b.at("process_ms").value);
        }
        const double text = reporter.seconds(startupName("text"));
        if (text > 0) {
            std::printf(
                "    for comparison, a window painting one line of text in the window's "
                "font: %.1f ms (the window takes %.2f x that)\n",
                text * 1e3, window / text);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ravelo::returnLargeBlocksToTheSystem();  // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], kStartupChildFlag) == 0)
        return startupChild(argv[2], argv[3]);

    std::vector<char*> args;
    if (!bench::initialise(argc, argv, args)) return 1;

    gDataRoot = bench::makeTempFolder("ravelo-ui-bench-");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {  // Qt warns in every process without it
        const fs::path runtime = gDataRoot / "runtime";
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
    }
    gStartupFolder = dataFolderWithRows("startup", kSampleDraws + 3);
    for (const int rows : {100, 1000000})
        gPaintFolders[rows] = dataFolderWithRows("paint" + std::to_string(rows), rows);

    {
        QApplication application(argc, argv);
        registerAll();
        bench::SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        gPaintWindows.clear();
        printSummary(reporter);
        benchmark::Shutdown();
    }
    std::error_code ec;
    fs::remove_all(gDataRoot, ec);
    return 0;
}
