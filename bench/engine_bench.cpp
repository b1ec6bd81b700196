// The confirm cycle against the limit of a load (the least work that gives its output, on
// the same thread count), and the resident memory of a full table after many reloads.
// Run: build/bench/engine_bench (a few minutes); a summary of the ratios and targets
// follows the benchmark table.
//
// Every figure is the best of a few repetitions, run in random order among all the
// benchmarks, so that a busy spell of the machine disturbs the ratios less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_common.h"
#include "cycle.h"
#include "drawfile.h"
#include "drawgen.h"
#include "env.h"
#include "groupstats.h"
#include "heap.h"
#include "layout.h"
#include "parallel.h"
#include "support/child.h"
#include "support/doubles.h"
#include "tally.h"

namespace fs = std::filesystem;
using namespace ravelo;

namespace {

constexpr int kSizes[] = {7000, 10000, 100000, 1000000};
constexpr int kHalfDraws = 500000;

struct Layout {
    const char* x;
    const char* a;
    const char* b;
    int groups;
};
constexpr Layout kLayouts[] = {{"36", "6", "6", 6}, {"36", "36", "1", 36}, {"50", "50", "1", 50}};
constexpr int kRepetitions = 5;

fs::path gDataRoot;  // <root>/<draws>/<X>.dat

fs::path folderFor(int draws) { return gDataRoot / std::to_string(draws); }

void writeDrawFiles() {
    gDataRoot = bench::makeTempFolder("ravelo-bench-");
    for (const int draws : kSizes) {
        fs::create_directory(folderFor(draws));
        for (const int numbers : {36, 50}) {
            DrawGenOptions options;
            options.draws = draws;
            options.numbers = numbers;
            options.drawsPerYear = draws <= 10000 ? 365 : 900;  // a daily or a fast game
            bench::writeFile(folderFor(draws) / (std::to_string(numbers) + ".dat"),
                             generateDraws(options));
        }
    }
    // Half the widest table, for what each further cell costs.
    DrawGenOptions options;
    options.draws = kHalfDraws;
    options.numbers = 50;
    options.drawsPerYear = 900;
    fs::create_directory(folderFor(kHalfDraws));
    bench::writeFile(folderFor(kHalfDraws) / "50.dat", generateDraws(options));
}

using testing::NoStore;
using testing::RecordingWarnings;

// Laid out as the main window lays it out on a full-HD screen.
void prepareTally(Ttally& tally) {
    setUpFixedColumns(tally);
    tally.setWidth(1920);
}

CycleInput inputFor(const Layout& layout, Order order) {
    return {layout.x, layout.a, layout.b, order};
}

std::size_t tableCells(int draws, const Layout& layout) {
    return (static_cast<std::size_t>(draws) + 3) * (static_cast<std::size_t>(layout.groups) + 2);
}

// A full cycle (the file changed) on a table that is already full, as a reload finds it,
// with the load on `threads` threads (0: as many as it takes by itself); without
// `figures`, the load does not count the groups' figures, for comparison.
void BM_Cycle(benchmark::State& state, int draws, Layout layout, Order order, unsigned threads,
              bool figures) {
    const fs::path folder = folderFor(draws);
    const CycleInput input = inputFor(layout, order);
    const fs::path file = drawFilePath(folder, input.xText);
    Ttally tally;
    prepareTally(tally);
    RecordingWarnings warnings;
    NoStore store;
    std::vector<GroupCounts> counts;
    auto cycle = [&] {
        if (threads == 0 && figures) {
            confirmCycle(systemEnv(), folder, input, tally, warnings, store);
        } else {  // the cycle's steps, with the load's threads given
            systemEnv().createIfMissing(file);
            gridcol(input, tally, warnings, store);
            loaddata(systemEnv(), file, input.aText, tally, threads, figures ? &counts : nullptr);
        }
    };
    cycle();  // once before timing
    for (auto _ : state) {
        tally.setCell(2, draws, "x");  // what the load must write again
        cycle();
        benchmark::DoNotOptimize(tally.count(2, tally.rowCount() - 2));
    }
    if (!warnings.shown.empty() || tally.rowCount() != draws + 3 ||
        tally.colCount() != layout.groups + 2 || !tally.count(2, draws) ||
        (threads != 0 && figures && counts.size() != static_cast<std::size_t>(layout.groups))) {
        state.SkipWithError("the cycle did not give the expected table");
    }
    state.counters["per_cell"] = benchmark::Counter(
        double(tableCells(draws, layout)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The limit of a load: the least work that gives a table's output, done on the thread
// count the load uses. The draw file is read from the page cache into memory with one
// read (the kernel's copy), and every cell of the table, rows x columns x 4 bytes, is
// written once by memset, in one share per thread. Warm: into memory kept from the
// repetition before, as a reload finds its table; cold: into fresh pages, as the first
// load of a process finds them (measured in a fresh process, see coldChild).
struct LimitMemory {
    std::size_t fileBytes = 0;
    std::size_t cellBytes = 0;
    char* file = nullptr;
    char* cells = nullptr;

    LimitMemory(std::size_t file_, std::size_t cells_) : fileBytes(file_), cellBytes(cells_) {
        file = static_cast<char*>(map(fileBytes));
        cells = static_cast<char*>(map(cellBytes));
    }
    ~LimitMemory() {
        if (file) ::munmap(file, std::max<std::size_t>(fileBytes, 1));
        if (cells) ::munmap(cells, cellBytes);
    }
    LimitMemory(const LimitMemory&) = delete;
    LimitMemory& operator=(const LimitMemory&) = delete;
    bool ok() const { return file && cells; }

    static void* map(std::size_t bytes) {
        void* p = ::mmap(nullptr, std::max<std::size_t>(bytes, 1), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
};

// One pass of the limit; returns the bytes read, which must be the file's.
std::size_t limitPass(const fs::path& file, LimitMemory& memory, unsigned threads) {
    std::size_t used = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    while (used < memory.fileBytes) {
        const ssize_t got = ::read(fd, memory.file + used, memory.fileBytes - used);
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    runOnThreads(threads, static_cast<int>(threads), [&](int i, unsigned) {
        const std::size_t from = memory.cellBytes / 4 * i / threads * 4;
        const std::size_t to = memory.cellBytes / 4 * (i + 1) / threads * 4;
        std::memset(memory.cells + from, 1 + i, to - from);  // non-zero, as most cells are
    });
    benchmark::DoNotOptimize(memory.cells);
    benchmark::ClobberMemory();
    return used;
}

void BM_Limit(benchmark::State& state, int draws, Layout layout, unsigned threads) {
    const fs::path file = folderFor(draws) / (std::string(layout.x) + ".dat");
    const std::size_t size = fs::file_size(file);
    LimitMemory memory(size, tableCells(draws, layout) * Ttally::kCellBytes);
    if (!memory.ok() || limitPass(file, memory, threads) != size) {  // and the pages are there
        state.SkipWithError("the limit's memory or the draw file could not be had");
        return;
    }
    for (auto _ : state) {
        if (limitPass(file, memory, threads) != size) {
            state.SkipWithError("the draw file was not read whole");
            break;
        }
    }
}

// What runs in a freshly started copy of this program, so that nothing allocated or freed
// before shifts the figures: a cold first load or the cold limit, and the resident memory
// of a table after a first load and a run of reloads.
constexpr const char* kChildFlag = "--child";
constexpr int kReloads = 20;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Prints the nanoseconds of one cold load (kind "cycle") or one cold pass of the limit.
int coldChild(const std::string& kind, int draws, const Layout& layout, unsigned threads) {
    const fs::path folder = folderFor(draws);
    if (kind == "limit") {
        const fs::path file = folder / (std::string(layout.x) + ".dat");
        const std::size_t size = fs::file_size(file);
        const std::int64_t start = nowNs();
        LimitMemory memory(size, tableCells(draws, layout) * Ttally::kCellBytes);
        const bool whole = memory.ok() && limitPass(file, memory, threads) == size;
        const std::int64_t end = nowNs();
        std::printf("%lld\n", whole ? static_cast<long long>(end - start) : -1LL);
        return 0;
    }
    const CycleInput input = inputFor(layout, Order::Sequential);
    Ttally tally;
    prepareTally(tally);
    RecordingWarnings warnings;
    NoStore store;
    const fs::path file = drawFilePath(folder, input.xText);
    systemEnv().createIfMissing(file);
    gridcol(input, tally, warnings, store);
    const std::int64_t start = nowNs();
    loaddata(systemEnv(), file, input.aText, tally, threads);
    const std::int64_t end = nowNs();
    const bool ok = warnings.shown.empty() && tally.rowCount() == draws + 3 &&
                    tally.colCount() == layout.groups + 2;
    std::printf("%lld\n", ok ? static_cast<long long>(end - start) : -1LL);
    return 0;
}

// Prints the resident KiB before, after the first load and its peak, after the last of
// kReloads reloads (the file read again each time, the order alternating) and the peak
// of them all, and the table's size.
int residentChild(int draws, const Layout& layout, unsigned threads) {
    const fs::path folder = folderFor(draws);
    const fs::path file = drawFilePath(folder, layout.x);
    Ttally tally;
    prepareTally(tally);
    RecordingWarnings warnings;
    NoStore store;
    systemEnv().createIfMissing(file);
    auto load = [&](Order order) {
        gridcol(inputFor(layout, order), tally, warnings, store);
        loaddata(systemEnv(), file, layout.a, tally, threads);
    };
    const long before = bench::statusKiB("VmRSS");
    load(Order::Sequential);
    const long after = bench::statusKiB("VmRSS");
    const long peak = bench::statusKiB("VmHWM");
    for (int i = 0; i < kReloads; ++i) load(i % 2 == 0 ? Order::Interval : Order::Sequential);
    const long again = bench::statusKiB("VmRSS");
    const long peakAgain = bench::statusKiB("VmHWM");
    std::printf("%ld %ld %ld %ld %ld %d %d\n", before, after, peak, again, peakAgain,
                tally.rowCount(), tally.colCount());
    return warnings.shown.empty() ? 0 : 1;
}

std::string runChild(const std::vector<std::string>& args) {
    std::vector<std::string> all{kChildFlag, gDataRoot.string()};
    all.insert(all.end(), args.begin(), args.end());
    const testing::ChildEnd end = testing::runThisProgramAgain("engine_bench", all);
    return end.ok() ? end.output : std::string();
}

// The index in kLayouts that a child process is told, for a layout given by value.
int layoutIndex(const Layout& layout) {
    return static_cast<int>(
        std::find_if(std::begin(kLayouts), std::end(kLayouts),
                     [&](const Layout& l) { return l.groups == layout.groups; }) -
        std::begin(kLayouts));
}

void BM_Cold(benchmark::State& state, std::string kind, int draws, Layout layout,
             unsigned threads) {
    const int index = layoutIndex(layout);
    for (auto _ : state) {
        const std::string out =
            runChild({kind, std::to_string(draws), std::to_string(index), std::to_string(threads)});
        long long ns = -1;
        if (std::sscanf(out.c_str(), "%lld", &ns) != 1 || ns <= 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        state.SetIterationTime(ns * 1e-9);
    }
}

struct ResidentFigures {
    long before = 0, after = 0, peak = 0, again = 0, peakAgain = 0;
    int rows = 0, cols = 0;
};

bool measureResident(int draws, int layout, unsigned threads, ResidentFigures& r) {
    const std::string out = runChild(
        {"resident", std::to_string(draws), std::to_string(layout), std::to_string(threads)});
    return std::sscanf(out.c_str(), "%ld %ld %ld %ld %ld %d %d", &r.before, &r.after, &r.peak,
                       &r.again, &r.peakAgain, &r.rows, &r.cols) == 7;
}

void BM_Resident(benchmark::State& state, int draws, Layout layout, unsigned threads) {
    ResidentFigures full, half;
    const bool widest = layout.groups == kLayouts[2].groups;
    for (auto _ : state) {
        if (!measureResident(draws, layoutIndex(layout), threads, full) ||
            (widest && !measureResident(kHalfDraws, layoutIndex(layout), threads, half))) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    const auto [before, after, peak, again, peakAgain, rows, cols] = full;
    if (rows != draws + 3 || cols != layout.groups + 2) {
        state.SkipWithError("the measuring process did not load the table");
        return;
    }
    const double cells = double(rows) * cols;
    state.counters["B/cell"] = (after - before) * 1024.0 / cells;
    state.counters["peak_B/cell"] = (peak - before) * 1024.0 / cells;
    state.counters["B/cell_reloaded"] = (again - before) * 1024.0 / cells;
    state.counters["peak_B/cell_reloaded"] = (peakAgain - before) * 1024.0 / cells;
    // What each further cell costs: the table's fixed part (thread stacks, the rounding
    // of each column's block to pages, the pool) cancels out.
    if (widest) {
        const double halfCells = double(half.rows) * half.cols;
        state.counters["marginal_B/cell"] =
            ((after - before) - (half.after - half.before)) * 1024.0 / (cells - halfCells);
    }
}

// The threads a load of this table uses here.
unsigned threadsOf(int draws, const Layout& layout) {
    return loadThreads(systemEnv().usableProcessors(), draws, layout.groups);
}

std::string layoutName(const Layout& l) { return std::string("X") + l.x + "_A" + l.a + "_B" + l.b; }
std::string cycleName(int draws, const Layout& l, Order order, unsigned threads = 0,
                      bool figures = true) {
    return std::string(figures ? "cycle/" : "cycle_without_figures/") + std::to_string(draws) +
           "/" + layoutName(l) + (order == Order::Sequential ? "/seq" : "/int") +
           (threads == 0 ? std::string() : "/threads:" + std::to_string(threads));
}
std::string limitName(int draws, const Layout& l, unsigned threads) {
    return "limit/" + std::to_string(draws) + "/" + std::to_string(l.groups + 2) +
           "cols/threads:" + std::to_string(threads);
}
std::string coldName(const std::string& kind, int draws, const Layout& l, unsigned threads) {
    return "cold_" + kind + "/" + std::to_string(draws) + "/" + layoutName(l) +
           "/threads:" + std::to_string(threads);
}
std::string residentName(int draws, const Layout& l, unsigned threads) {
    return "resident/" + std::to_string(draws) + "x" + std::to_string(l.groups + 2) +
           "/threads:" + std::to_string(threads);
}

const Layout& kWide = kLayouts[2];   // 50 groups of 1
const Layout& kSixes = kLayouts[0];  // 6 groups of 6
constexpr int kTargetDraws = 1000000;
constexpr int kSmallDraws[] = {10000, 100000};

void registerAll() {
    auto repeated = [](benchmark::internal::Benchmark* b, int draws) {
        bench::bestOf(b->Unit(benchmark::kMillisecond)->UseRealTime(), kRepetitions);
        if (draws >= 1000000) {
            b->Iterations(3);
        } else {
            b->MinTime(0.1);
        }
    };
    auto cycle = [&](int draws, const Layout& layout, Order order, unsigned threads,
                     bool figures = true) {
        repeated(
            benchmark::RegisterBenchmark(cycleName(draws, layout, order, threads, figures).c_str(),
                                         BM_Cycle, draws, layout, order, threads, figures),
            draws);
    };
    auto limit = [&](int draws, const Layout& layout, unsigned threads) {
        repeated(benchmark::RegisterBenchmark(limitName(draws, layout, threads).c_str(), BM_Limit,
                                              draws, layout, threads),
                 draws);
    };
    for (const int draws : kSizes) {
        for (const Layout& layout : kLayouts) {
            limit(draws, layout, threadsOf(draws, layout));
            for (const Order order : {Order::Sequential, Order::Interval})
                cycle(draws, layout, order, 0);
        }
    }
    // The same on one thread, where a verdict needs it.
    for (const Layout* layout : {&kWide, &kSixes}) {
        limit(kTargetDraws, *layout, 1);
        cycle(kTargetDraws, *layout, Order::Sequential, 1);
        for (const char* kind : {"cycle", "limit"}) {
            for (const unsigned threads : {threadsOf(kTargetDraws, *layout), 1u}) {
                bench::bestOf(benchmark::RegisterBenchmark(
                                  coldName(kind, kTargetDraws, *layout, threads).c_str(), BM_Cold,
                                  kind, kTargetDraws, *layout, threads)
                                  ->Unit(benchmark::kMillisecond)
                                  ->UseManualTime()
                                  ->Iterations(1),
                              kRepetitions);
            }
        }
    }
    for (const int draws : kSmallDraws) cycle(draws, kWide, Order::Sequential, 1);
    for (const Layout* layout : {&kWide, &kSixes}) {
        cycle(kTargetDraws, *layout, Order::Sequential, 0, false);
        cycle(kTargetDraws, *layout, Order::Sequential, 1, false);
    }
    for (const Layout* layout : {&kWide, &kSixes}) {
        for (const unsigned threads : {threadsOf(kTargetDraws, *layout), 1u}) {
            benchmark::RegisterBenchmark(residentName(kTargetDraws, *layout, threads).c_str(),
                                         BM_Resident, kTargetDraws, *layout, threads)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
    }
}

using bench::verdict;

void printSummary(const bench::SummaryReporter& reporter) {
    auto seconds = [&](const std::string& name) { return reporter.seconds(name); };
    const unsigned usable = systemEnv().usableProcessors();

    std::printf("\nSummary (best of %d repetitions, real time; %u usable processors)\n",
                kRepetitions, usable);
    std::printf(
        "Every limit is the file read from the page cache plus memset of the table's "
        "cells x 4 B,\non the thread count the load uses (threads column).\n");
    std::printf("%-9s %-15s %-5s %7s %10s %10s %8s %10s\n", "draws", "layout", "order", "threads",
                "cycle ms", "limit ms", "x limit", "x per 10x");
    for (const Layout& l : kLayouts) {
        for (const Order order : {Order::Sequential, Order::Interval}) {
            double previous = -1;
            int previousDraws = 0;
            for (const int draws : kSizes) {
                const unsigned threads = threadsOf(draws, l);
                const double cycle = seconds(cycleName(draws, l, order));
                const double limit = seconds(limitName(draws, l, threads));
                if (cycle < 0 || limit < 0) continue;
                char scale[32] = "";
                // Time growth per tenfold growth of the draws.
                if (previous > 0)
                    std::snprintf(scale, sizeof scale, "%.2f",
                                  cycle / previous * 10.0 * previousDraws / draws);
                std::printf("%-9d X%-2s A%-2s B%-6s %-5s %7u %10.2f %10.2f %8.2f %10s\n", draws,
                            l.x, l.a, l.b, order == Order::Sequential ? "seq" : "int", threads,
                            cycle * 1e3, limit * 1e3, cycle / limit, scale);
                previous = cycle;
                previousDraws = draws;
            }
        }
    }

    std::printf("\nTargets\n");
    for (const Layout* layout : {&kWide, &kSixes}) {
        const Layout& l = *layout;
        const unsigned threads = threadsOf(kTargetDraws, l);
        const std::string what = "1,000,000 x " + std::to_string(l.groups) + " groups";
        for (const Order order : {Order::Sequential, Order::Interval}) {
            if (const auto f = reporter.both(cycleName(kTargetDraws, l, order),
                                             limitName(kTargetDraws, l, threads))) {
                std::printf(
                    "  full cycle %s (%s), file changed, %u threads: %.2f ms against the "
                    "limit on %u threads %.2f ms: %.2f x (<= 2.0)  %s\n",
                    what.c_str(), order == Order::Sequential ? "seq" : "int", threads,
                    f->first * 1e3, threads, f->second * 1e3, f->first / f->second,
                    verdict(f->first <= 2.0 * f->second));
            }
        }
        if (const auto f = reporter.both(cycleName(kTargetDraws, l, Order::Sequential, 1),
                                         limitName(kTargetDraws, l, 1))) {
            std::printf(
                "  full cycle %s (seq), file changed, 1 thread: %.2f ms against the limit on "
                "1 thread %.2f ms: %.2f x (<= 2.0)  %s\n",
                what.c_str(), f->first * 1e3, f->second * 1e3, f->first / f->second,
                verdict(f->first <= 2.0 * f->second));
        }
        for (const unsigned t : {threads, 1u}) {
            if (const auto f = reporter.both(coldName("cycle", kTargetDraws, l, t),
                                             coldName("limit", kTargetDraws, l, t))) {
                std::printf(
                    "  first (cold) load %s, fresh process, %u thread%s: %.1f ms against the "
                    "cold limit on %u %.1f ms: %.2f x (<= 1.5)  %s\n",
                    what.c_str(), t, t == 1 ? "" : "s", f->first * 1e3, t, f->second * 1e3,
                    f->first / f->second, verdict(f->first <= 1.5 * f->second));
            }
        }
    }
    for (const int draws : kSmallDraws) {
        const unsigned threads = threadsOf(draws, kWide);
        if (const auto f = reporter.both(cycleName(draws, kWide, Order::Sequential),
                                         cycleName(draws, kWide, Order::Sequential, 1))) {
            // The same work when the load takes one thread: within the noise of two runs.
            std::printf(
                "  %d x 50 groups (seq): %.3f ms on the load's %u thread%s, %.3f ms on 1: "
                "%.2f x (never slower, <= 1.05)  %s\n",
                draws, f->first * 1e3, threads, threads == 1 ? "" : "s", f->second * 1e3,
                f->first / f->second, verdict(f->first <= 1.05 * f->second));
        }
    }
    for (const Layout* layout : {&kWide, &kSixes}) {
        for (const unsigned t : {0u, 1u}) {
            const auto f =
                reporter.both(cycleName(kTargetDraws, *layout, Order::Sequential, t),
                              cycleName(kTargetDraws, *layout, Order::Sequential, t, false));
            if (!f) continue;
            const unsigned shown = t == 0 ? threadsOf(kTargetDraws, *layout) : 1;
            std::printf(
                "  the groups' figures counted with the load, 1,000,000 x %d (seq), %u "
                "thread%s: %.2f ms against %.2f ms without: %.3f x (<= 1.05)  %s\n",
                layout->groups, shown, shown == 1 ? "" : "s", f->first * 1e3, f->second * 1e3,
                f->first / f->second, verdict(f->first <= 1.05 * f->second));
        }
    }
    bool allLinear = true;
    for (const Layout& l : kLayouts)
        for (const Order order : {Order::Sequential, Order::Interval}) {
            const double big = seconds(cycleName(1000000, l, order));
            const double mid = seconds(cycleName(100000, l, order));
            if (big > 0 && mid > 0) allLinear = allLinear && big <= 11 * mid;
        }
    std::printf("  linear for every layout and order, 100,000 -> 1,000,000: %s\n",
                verdict(allLinear));
    for (const Layout* layout : {&kWide, &kSixes}) {
        for (const unsigned t : {threadsOf(kTargetDraws, *layout), 1u}) {
            const auto it = reporter.results.find(residentName(kTargetDraws, *layout, t));
            if (it == reporter.results.end() || !it->second.counters.count("B/cell")) continue;
            const auto& c = it->second.counters;
            const double reloaded = c.at("B/cell_reloaded").value;
            std::printf(
                "  resident bytes a cell, 1,000,000 x %d, %u thread%s: %.3f after the first "
                "load, %.3f after %d reloads (<= 4.1)  %s\n",
                layout->groups + 2, t, t == 1 ? "" : "s", c.at("B/cell").value, reloaded, kReloads,
                verdict(reloaded <= 4.1));
            std::printf("    peak %.2f during the first load, %.2f over the reloads",
                        c.at("peak_B/cell").value, c.at("peak_B/cell_reloaded").value);
            if (c.count("marginal_B/cell"))
                std::printf("; each further cell (500,000 -> 1,000,000 rows) %.3f",
                            c.at("marginal_B/cell").value);
            std::printf("\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    returnLargeBlocksToTheSystem();  // as the program does
    if (argc == 7 && std::strcmp(argv[1], kChildFlag) == 0) {
        gDataRoot = argv[2];
        const std::string kind = argv[3];
        const int draws = std::atoi(argv[4]);
        const Layout& layout = kLayouts[std::clamp(std::atoi(argv[5]), 0, 2)];
        const unsigned threads = static_cast<unsigned>(std::atoi(argv[6]));
        if (kind == "resident") return residentChild(draws, layout, threads);
        return coldChild(kind, draws, layout, threads);
    }

    std::vector<char*> args;
    if (!bench::initialise(argc, argv, args)) return 1;
    writeDrawFiles();
    registerAll();
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(gDataRoot, ec);
    return 0;
}
