// Copying the whole table, 1,000,000 draws of X 50 in 50 groups (1,000,003 rows of 52
// cells, 51 of them beyond the issue column), with Ctrl+A and Ctrl+C as a user does: the
// time from the key to the text on the clipboard, the longest the event loop went without
// turning meanwhile, and the memory the copy holds beyond the table against the text's
// size. Runs on the platform Qt is given (on X: DISPLAY=:92 build/bench/copy_bench),
// offscreen without a display; a summary follows the table.
//
// The event loop's turns are seen by a timer that asks to run every millisecond; the gap
// between two of its runs is how long the window could not answer.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench_common.h"
#include "bench_widgets.h"
#include "drawgen.h"
#include "env.h"
#include "heap.h"
#include "main.h"
#include "parameters.h"
#include "support/settingsfile.h"
#include "tally.h"
#include "tallygrid.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace ravelo;

namespace {

constexpr int kDraws = 1000000;
constexpr int kCopies = 3;
const ravelo::CycleInput kSettings = {"50", "50", "1", ravelo::Order::Sequential};
const char* const kName = "copy/whole_table_1000000x52";

std::unique_ptr<Tmain_> gWindow;
TallyGrid* gGrid = nullptr;

bool showWindow(const fs::path& folder) {
    gWindow = std::make_unique<Tmain_>(systemEnv(), folder);
    gGrid = gWindow->findChild<TallyGrid*>(QStringLiteral("RzStringGrid1"));
    if (!gGrid) return false;
    bench::PaintWatch watch(gGrid->viewport());
    gWindow->resize(1280, 800);
    gWindow->show();
    while (watch.paints == 0 || gWindow->tally().rowCount() != kDraws + 3)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return gWindow->tally().colCount() == 52;
}

void press(QWidget* widget, Qt::Key key) {
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::ControlModifier));
    QCoreApplication::postEvent(widget,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::ControlModifier));
}

void BM_Copy(benchmark::State& state) {
    QClipboard* clipboard = QApplication::clipboard();
    double longestStall = 0, held = 0, text = 0;
    for (auto _ : state) {
        clipboard->clear();
        QApplication::processEvents();
        gGrid->setFocus();
        press(gGrid, Qt::Key_A);
        QApplication::processEvents();
        const long before = bench::statusKiB("VmRSS");

        bool ready = false;
        const auto changed =
            QObject::connect(clipboard, &QClipboard::dataChanged, [&] { ready = true; });
        Clock::time_point last = Clock::now();
        double stall = 0;
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        turns.setInterval(1);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            stall = std::max(stall, std::chrono::duration<double>(now - last).count());
            last = now;
        });
        turns.start();
        const Clock::time_point start = Clock::now();
        last = start;
        press(gGrid, Qt::Key_C);
        while (!ready) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const Clock::time_point end = Clock::now();
        // The turn that put the text on the clipboard counts too.
        stall = std::max(stall, std::chrono::duration<double>(end - last).count());
        turns.stop();
        QObject::disconnect(changed);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        // The real thing: the whole table with its header row, every row, every cell.
        const QMimeData* data = clipboard->mimeData();
        const QByteArray bytes = data ? data->data(QStringLiteral("text/plain")) : QByteArray();
        const qsizetype lines = bytes.count('\n') + 1;
        const qsizetype tabs = bytes.count('\t');
        if (!bytes.startsWith("序数\t号码\t01\t02") || lines != kDraws + 3 ||
            tabs != qsizetype(kDraws + 3) * 51) {
            state.SkipWithError("the clipboard does not hold the whole table");
            return;
        }
        const long after = bench::statusKiB("VmRSS");
        longestStall = std::max(longestStall, stall);
        held = std::max(held, (after - before) * 1024.0);
        text = static_cast<double>(bytes.size());
    }
    state.counters["stall_ms"] = longestStall * 1e3;
    state.counters["text_MB"] = text / 1e6;
    state.counters["held_MB"] = held / 1e6;
}

void printSummary(const bench::SummaryReporter& reporter) {
    const auto it = reporter.results.find(kName);
    if (it == reporter.results.end()) return;
    const auto& c = it->second.counters;
    const double ready = it->second.seconds, stall = c.at("stall_ms").value / 1e3;
    const double held = c.at("held_MB").value, text = c.at("text_MB").value;
    std::printf("\nSummary (mean of %d copies, the longest stall and the most held; %s)\n", kCopies,
                qPrintable(QGuiApplication::platformName()));
    std::printf(
        "  Ctrl+A, Ctrl+C over 1,000,003 x 52 cells: on the clipboard %.0f ms after the "
        "key (<= 1000)  %s\n",
        ready * 1e3, bench::verdict(ready <= 1.0));
    std::printf("    longest the window went unanswered meanwhile: %.0f ms (<= 200)  %s\n",
                stall * 1e3, bench::verdict(stall <= 0.2));
    std::printf("    held beyond the table: %.1f MB for a text of %.1f MB: %.2f x (<= 2)  %s\n",
                held, text, held / text, bench::verdict(held <= 2 * text));
}

}  // namespace

int main(int argc, char** argv) {
    returnLargeBlocksToTheSystem();  // as the program does
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const fs::path root = bench::makeTempFolder("ravelo-copy-bench-");
    DrawGenOptions options;
    options.draws = kDraws;
    options.numbers = 50;
    options.drawsPerYear = 900;
    bench::writeFile(root / "50.dat", generateDraws(options));
    ravelo::testing::writeSettings(ravelo::settingsFile(root), kSettings);
    {
        QApplication application(argc, argv);
        if (!showWindow(root)) {
            std::fprintf(stderr, "copy_bench: the window did not show the table\n");
            return 1;
        }
        // One run of a few copies: the mean time, the longest stall and the most held.
        benchmark::RegisterBenchmark(kName, BM_Copy)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(kCopies);
        bench::SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printSummary(reporter);
        gWindow.reset();
    }
    benchmark::Shutdown();
    fs::remove_all(root);
    return 0;
}
