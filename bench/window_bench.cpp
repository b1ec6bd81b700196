// The real window on a real X server with a window manager (Xvfb and openbox will do):
// start-up to the first painted table, shown maximized as the program starts, and a
// resize to the repainted grid, each with a 1,000,000 x 50 table against the shipped
// sample's 2,190 x 6. Needs DISPLAY; run: DISPLAY=:92 build/bench/window_bench.
//
// Every measurement runs in a freshly started copy of this program. A resize is asked of
// the window manager by xdotool, as a drag of the window's edge would, and timed from the
// request to the end of the grid's first paint at the new size; a scroll by a page from
// the Page Down key to the end of the first paint at the new place. A paint counts only
// when it painted the grid's cells. The first tooltip of a group header and the first
// context menu are timed from the event to the tooltip shown or the menu open.
#include <spawn.h>
#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_common.h"
#include "bench_widgets.h"
#include "cycle.h"
#include "drawgen.h"
#include "env.h"
#include "heap.h"
#include "main.h"
#include "parameters.h"
#include "support/child.h"
#include "support/doubles.h"
#include "support/settingsfile.h"
#include "tally.h"
#include "tallygrid.h"
#include "tallyshape.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBigDraws = 1000000;
constexpr int kSampleDraws = 2190;
constexpr int kStartups = 5;
constexpr int kResizes = 10;
constexpr int kScrolls = 10;
constexpr const char* kChild = "--child";

struct Folder {
    fs::path path;
    int rows = 0;
};

Folder makeFolder(const fs::path& root, const std::string& name, int draws, int numbers,
                  const ravelo::CycleInput& settings) {
    Folder folder{root / name, draws + 3};
    fs::create_directory(folder.path);
    ravelo::DrawGenOptions options;
    options.draws = draws;
    options.numbers = numbers;
    options.drawsPerYear = draws <= 10000 ? 365 : 900;
    ravelo::bench::writeFile(folder.path / (std::to_string(numbers) + ".dat"),
                             ravelo::generateDraws(options));
    ravelo::testing::writeSettings(ravelo::settingsFile(folder.path), settings);
    return folder;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// Closes every message box as it opens, counting them.
class BoxCloser : public QObject {
public:
    BoxCloser() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                box->done(QMessageBox::Ok);
            }
        });
        timer_.start(0);
    }
    int boxes = 0;

private:
    QTimer timer_;
};

using ravelo::bench::PaintWatch;

// What each measuring process runs: the application, the main window on `folder` with its
// boxes closed as they open, and the window's grid.
struct ChildWindow {
    explicit ChildWindow(const char* folder) : window(ravelo::systemEnv(), folder) {}

    int argc = 1;
    char name[13] = "window_bench";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    BoxCloser boxes;
    Tmain_ window;
    TallyGrid* grid = window.findChild<TallyGrid*>(QStringLiteral("RzStringGrid1"));
};

void runFor(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Start-up as the program does it: prints the nanoseconds from the QApplication to the
// end of the first paint that shows the whole table, and the boxes shown in all.
int startupChild(const char* folder, int rows) {
    const auto start = Clock::now();
    ChildWindow child(folder);
    Tmain_& window = child.window;
    long long firstNs = -1;
    ravelo::bench::CellCount cells(child.grid);
    PaintWatch watch(child.grid->viewport(), [&] {
        const bool painted = std::exchange(cells.cells, 0) > 0;
        if (firstNs < 0 && painted && window.tally().rowCount() == rows)
            firstNs =
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    });
    window.showMaximized();
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (firstNs < 0 && Clock::now() < deadline)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    runFor(1500);  // whatever else start-up brings: a second cycle would show its box
    std::printf("%lld %d %d %d\n", firstNs, child.boxes.boxes, window.width(), window.height());
    std::fflush(stdout);
    std::_Exit(0);
}

void xdotoolResize(WId id, int width, int height) {
    const std::string window = std::to_string(id), w = std::to_string(width),
                      h = std::to_string(height);
    char* args[] = {const_cast<char*>("xdotool"),      const_cast<char*>("windowsize"),
                    const_cast<char*>(window.c_str()), const_cast<char*>(w.c_str()),
                    const_cast<char*>(h.c_str()),      nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, args, environ) == 0) {
        std::thread([pid] {
            int status;
            ::waitpid(pid, &status, 0);
        }).detach();
    }
}

// Times a run of requests, each from the request to the end of the grid's first paint
// that painted cells once `arrived` holds; prints the median nanoseconds, how many got
// there and the cells the last such paint painted.
class RepaintTimer {
public:
    RepaintTimer(TallyGrid* grid, std::function<bool()> arrived)
        : cells_(grid), watch_(grid->viewport(), [this, arrived = std::move(arrived)] {
              const long painted = std::exchange(cells_.cells, 0);
              if (waiting_ && painted > 0 && arrived()) {
                  done_ = Clock::now();
                  waiting_ = false;
                  lastCells_ = painted;
              }
          }) {}

    void run(int count, int pauseMs, const std::function<void(int)>& request) {
        std::vector<double> times;
        int reached = 0;
        for (int i = 0; i < count; ++i) {
            waiting_ = true;
            const auto start = Clock::now();
            request(i);
            const auto deadline = start + std::chrono::seconds(10);
            while (waiting_ && Clock::now() < deadline)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            if (!waiting_) {
                ++reached;
                times.push_back(std::chrono::duration<double>(done_ - start).count());
            }
            waiting_ = false;
            runFor(pauseMs);
        }
        std::printf("%lld %d %ld\n", static_cast<long long>(median(times) * 1e9), reached,
                    lastCells_);
        std::fflush(stdout);
    }

private:
    ravelo::bench::CellCount cells_;
    PaintWatch watch_;
    bool waiting_ = false;
    Clock::time_point done_{};
    long lastCells_ = 0;
};

// Resizes by the window manager, timed to the grid's first paint at the new size.
int resizeChild(const char* folder, int rows) {
    ChildWindow child(folder);
    Tmain_& window = child.window;
    QSize target;
    RepaintTimer timer(child.grid, [&] {
        return window.size() == target && window.tally().width() == target.width() &&
               window.tally().rowCount() == rows;
    });
    window.resize(1000, 700);
    window.show();
    runFor(2500);
    timer.run(kResizes, 300, [&](int i) {
        target = i % 2 == 0 ? QSize(1300, 850) : QSize(1100, 760);
        xdotoolResize(window.winId(), target.width(), target.height());
    });
    std::_Exit(0);
}

// Scrolling by a page, as the Page Down key does, timed to the grid's first paint at the
// new place.
int scrollChild(const char* folder, int rows) {
    ChildWindow child(folder);
    Tmain_& window = child.window;
    int from = 0;
    RepaintTimer timer(child.grid,
                       [&] { return child.grid->verticalScrollBar()->value() != from; });
    window.resize(1300, 850);
    window.show();
    runFor(2500);
    if (window.tally().rowCount() != rows) return 1;
    child.grid->setFocus();
    child.grid->setCurrentIndex(child.grid->model()->index(0, 1));  // from the top
    runFor(300);
    timer.run(kScrolls, 100, [&](int) {
        from = child.grid->verticalScrollBar()->value();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(child.grid, &press);
    });
    std::_Exit(0);
}

// The first tooltip of a group's header, or the first context menu, in a window that has
// just shown the table: prints the nanoseconds from the event to the tooltip shown (or the
// menu open) and 1 when it showed the group's figures (the menu: its entries for them).
int firstFiguresChild(const char* folder, int rows, const std::string& what) {
    ChildWindow child(folder);
    Tmain_& window = child.window;
    window.showMaximized();
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (window.tally().rowCount() != rows && Clock::now() < deadline)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    runFor(500);
    if (window.tally().rowCount() != rows) return 1;
    QHeaderView* header = child.grid->horizontalHeader();
    const int section = ravelo::shape::kFirstGroupCol - 1;  // the first group's header
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    long long ns = -1;
    bool shown = false;
    if (what == "tooltip") {
        QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
        const auto start = Clock::now();
        QCoreApplication::sendEvent(header->viewport(), &help);
        ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        const QString group = QString::fromStdString(
            window.tally().cell(ravelo::shape::kFirstGroupCol, ravelo::shape::kHeaderRow));
        shown = QToolTip::isVisible() && QToolTip::text().startsWith(group + QLatin1Char('\n'));
    } else {
        Clock::time_point start;
        QTimer::singleShot(0, [&] {  // runs once the menu's own loop does, the menu open
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
            auto* current = menu->findChild<QAction*>(QStringLiteral("currentMissAction"));
            shown = current && current->isEnabled();
            menu->close();
        });
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        start = Clock::now();
        QCoreApplication::sendEvent(child.grid, &menuKey);
    }
    std::printf("%lld %d\n", ns, shown ? 1 : 0);
    std::fflush(stdout);
    std::_Exit(0);
}

// One cold cycle into a new table, as the first cycle of a new process takes it.
int coldCycleChild(const char* folder) {
    ravelo::Ttally tally;
    ravelo::setUpFixedColumns(tally);
    tally.setWidth(1920);
    ravelo::testing::NoStore store;
    ravelo::testing::NoWarnings warnings;
    const auto start = Clock::now();
    ravelo::confirmCycle(ravelo::systemEnv(), folder, {"50", "50", "1", ravelo::Order::Sequential},
                         tally, warnings, store);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start);
    std::printf("%lld\n", static_cast<long long>(ns.count()));
    return 0;
}

std::string runChild(const std::vector<std::string>& args) {
    std::vector<std::string> all{kChild};
    all.insert(all.end(), args.begin(), args.end());
    return ravelo::testing::runThisProgramAgain("window_bench", all).output;
}

}  // namespace

int main(int argc, char** argv) {
    ravelo::returnLargeBlocksToTheSystem();  // as the program does
    if (argc >= 4 && std::strcmp(argv[1], kChild) == 0) {
        const std::string mode = argv[2];
        if (mode == "startup" && argc == 5) return startupChild(argv[3], std::atoi(argv[4]));
        if (mode == "resize" && argc == 5) return resizeChild(argv[3], std::atoi(argv[4]));
        if (mode == "scroll" && argc == 5) return scrollChild(argv[3], std::atoi(argv[4]));
        if ((mode == "tooltip" || mode == "menu") && argc == 5)
            return firstFiguresChild(argv[3], std::atoi(argv[4]), mode);
        if (mode == "cold") return coldCycleChild(argv[3]);
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::printf("window_bench needs an X server with a window manager: set DISPLAY.\n");
        return 0;
    }
    const fs::path root = ravelo::bench::makeTempFolder("ravelo-window-bench-");
    using ravelo::Order;
    const Folder big = makeFolder(root, "big", kBigDraws, 50, {"50", "50", "1", Order::Sequential});
    const Folder sample =
        makeFolder(root, "sample", kSampleDraws, 36, {"36", "6", "6", Order::Sequential});
    Folder rejected =
        makeFolder(root, "rejected", kSampleDraws, 36, {"123", "6", "6", Order::Sequential});
    rejected.rows = 2;  // 123.dat is made empty: the header and one empty row
    // Stamps taken right after a change are not trusted (see LoadMemo): let them age.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));

    std::vector<double> startBig, startSample, cold;
    int boxesRejected = -1;
    for (int i = 0; i < kStartups; ++i) {
        long long ns = -1;
        int boxes = 0, w = 0, h = 0;
        if (std::sscanf(runChild({"startup", big.path.string(), std::to_string(big.rows)}).c_str(),
                        "%lld %d %d %d", &ns, &boxes, &w, &h) == 4 &&
            ns > 0)
            startBig.push_back(ns * 1e-9);
        if (std::sscanf(
                runChild({"startup", sample.path.string(), std::to_string(sample.rows)}).c_str(),
                "%lld %d %d %d", &ns, &boxes, &w, &h) == 4 &&
            ns > 0)
            startSample.push_back(ns * 1e-9);
        if (std::sscanf(runChild({"cold", big.path.string()}).c_str(), "%lld", &ns) == 1)
            cold.push_back(ns * 1e-9);
        if (i == 0) {
            std::sscanf(runChild({"startup", rejected.path.string(), "2"}).c_str(), "%lld %d %d %d",
                        &ns, &boxesRejected, &w, &h);
            std::printf("maximized client size %d x %d\n", w, h);
        }
    }
    // A resize or scroll child's median, how many reached their paint, the cells painted.
    struct Moves {
        double seconds = -1;
        int reached = 0;
        long cells = 0;
    };
    auto moves = [&](const char* mode, const Folder& folder) {
        Moves m;
        long long ns = -1;
        if (std::sscanf(runChild({mode, folder.path.string(), std::to_string(folder.rows)}).c_str(),
                        "%lld %d %ld", &ns, &m.reached, &m.cells) == 3)
            m.seconds = ns * 1e-9;
        return m;
    };
    const Moves resizeBig = moves("resize", big), resizeSample = moves("resize", sample);
    const Moves scrollBig = moves("scroll", big), scrollSample = moves("scroll", sample);
    // The first tooltip and the first menu, each in a fresh window: medians.
    std::vector<double> firstTooltip, firstMenu;
    int figuresShown = 0, figuresAsked = 0;
    for (int i = 0; i < kStartups; ++i) {
        for (const char* what : {"tooltip", "menu"}) {
            long long ns = -1;
            int shown = 0;
            ++figuresAsked;
            if (std::sscanf(runChild({what, big.path.string(), std::to_string(big.rows)}).c_str(),
                            "%lld %d", &ns, &shown) == 2 &&
                ns > 0 && shown == 1) {
                ++figuresShown;
                (std::strcmp(what, "tooltip") == 0 ? firstTooltip : firstMenu).push_back(ns * 1e-9);
            }
        }
    }

    using ravelo::bench::verdict;
    const double sb = median(startBig), ss = median(startSample), cc = median(cold);
    std::printf("\nSummary (real X server; start-ups median of %d, resizes median of %d)\n",
                kStartups, kResizes);
    std::printf(
        "  resize to the repainted grid, 1,000,000 x 50: %.1f ms (%d/%d), 2,190 x 6: %.1f ms "
        "(%d/%d): %.2f x (<= 1.25)  %s\n",
        resizeBig.seconds * 1e3, resizeBig.reached, kResizes, resizeSample.seconds * 1e3,
        resizeSample.reached, kResizes, resizeBig.seconds / resizeSample.seconds,
        verdict(resizeBig.reached == kResizes && resizeBig.seconds <= 1.25 * resizeSample.seconds));
    std::printf("    cells painted at the new size: %ld and %ld\n", resizeBig.cells,
                resizeSample.cells);
    std::printf(
        "  a page down to the repainted grid, 1,000,000 x 50: %.1f ms (%d/%d, %ld cells), "
        "2,190 x 6: %.1f ms (%d/%d, %ld cells)\n",
        scrollBig.seconds * 1e3, scrollBig.reached, kScrolls, scrollBig.cells,
        scrollSample.seconds * 1e3, scrollSample.reached, kScrolls, scrollSample.cells);
    std::printf(
        "  start-up to the first painted table, 1,000,000 x 50: %.1f ms; one cold cycle "
        "%.1f ms + start-up with the sample %.1f ms = %.1f ms: %.2f x (<= 1.1)  %s\n",
        sb * 1e3, cc * 1e3, ss * 1e3, (cc + ss) * 1e3, sb / (cc + ss),
        verdict(sb > 0 && sb <= 1.1 * (cc + ss)));
    const double tip = median(firstTooltip), menu = median(firstMenu);
    std::printf(
        "  the first tooltip of a group header, 1,000,000 x 50: %.2f ms; the first context "
        "menu %.2f ms (%d/%d showed the figures) (<= 10)  %s\n",
        tip * 1e3, menu * 1e3, figuresShown, figuresAsked,
        verdict(figuresShown == figuresAsked && tip > 0 && tip <= 0.010 && menu > 0 &&
                menu <= 0.010));
    std::printf("  warning boxes at start-up with a stored rejected layout (X=123): %d (1)  %s\n",
                boxesRejected, verdict(boxesRejected == 1));
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
