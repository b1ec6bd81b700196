// The confirm cycle against the floor no implementation can beat, and the resident
// memory of a full table. Run: build/bench/engine_bench (under a minute); a summary of
// the ratios and targets follows the benchmark table.
//
// Every figure is the best of a few repetitions, run in random order among all the
// benchmarks, so that a busy spell of the machine disturbs the ratios less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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
#include "layout.h"
#include "tally.h"

namespace fs = std::filesystem;
using namespace ravelo;

namespace {

constexpr int kSizes[] = {7000, 100000, 1000000};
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

struct NullStore : ParameterStore {
    void storeParameters(const CycleInput&) override {}
};

struct RecordingWarnings : WarningSink {
    std::vector<std::string> shown;
    void warning(const std::string&, const std::string& text) override { shown.push_back(text); }
};

// Laid out as the main window lays it out on a full-HD screen.
void prepareTally(Ttally& tally) {
    setUpFixedColumns(tally);
    tally.setWidth(1920);
}

CycleInput inputFor(const Layout& layout, Order order) {
    return {layout.x, layout.a, layout.b, order};
}

void BM_Cycle(benchmark::State& state, int draws, Layout layout, Order order) {
    const fs::path folder = folderFor(draws);
    const CycleInput input = inputFor(layout, order);
    Ttally tally;
    prepareTally(tally);
    RecordingWarnings warnings;
    NullStore store;
    // Once before timing: every resize reruns the cycle on a table that is already full.
    confirmCycle(systemEnv(), folder, input, tally, warnings, store);
    for (auto _ : state) {
        confirmCycle(systemEnv(), folder, input, tally, warnings, store);
        benchmark::DoNotOptimize(tally.count(2, tally.rowCount() - 2));
    }
    if (!warnings.shown.empty() || tally.rowCount() != draws + 3 ||
        tally.colCount() != layout.groups + 2) {
        state.SkipWithError("the cycle did not give the expected table");
    }
    const double cells = double(draws + 3) * (layout.groups + 2);
    state.counters["per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// For comparison: the first load, into a new table whose pages are not there yet.
void BM_FirstCycle(benchmark::State& state, int draws, Layout layout) {
    const fs::path folder = folderFor(draws);
    const CycleInput input = inputFor(layout, Order::Sequential);
    RecordingWarnings warnings;
    NullStore store;
    for (auto _ : state) {
        auto tally = std::make_unique<Ttally>();
        prepareTally(*tally);
        confirmCycle(systemEnv(), folder, input, *tally, warnings, store);
        state.PauseTiming();
        const bool ok = tally->rowCount() == draws + 3;
        tally.reset();
        state.ResumeTiming();
        if (!ok || !warnings.shown.empty()) {
            state.SkipWithError("the cycle did not give the expected table");
            break;
        }
    }
}

// For comparison: the cycle with the group columns tallied by one thread.
void BM_CycleOneThread(benchmark::State& state, int draws, Layout layout) {
    const fs::path folder = folderFor(draws);
    const CycleInput input = inputFor(layout, Order::Sequential);
    Ttally tally;
    prepareTally(tally);
    RecordingWarnings warnings;
    NullStore store;
    const fs::path file = drawFilePath(folder, input.xText);
    confirmCycle(systemEnv(), folder, input, tally, warnings, store);
    for (auto _ : state) {
        systemEnv().createIfMissing(file);
        gridcol(input, tally, warnings, store);
        loaddata(systemEnv(), file, input.aText, tally, 1);
    }
    if (!warnings.shown.empty() || tally.rowCount() != draws + 3)
        state.SkipWithError("the cycle did not give the expected table");
}

// What no implementation can skip: the file read into memory and cut into lines, and one
// short text written per cell into a plain preallocated array.
struct PlainCell {
    char bytes[7];
    std::uint8_t len;
};
static_assert(sizeof(PlainCell) == 8);

std::string readFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    ::fstat(fd, &st);
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t got = ::read(fd, &bytes[used], bytes.size() - used);
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(used);
    return bytes;
}

std::vector<std::string_view> cutLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 8 + 1);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* brk = hit ? static_cast<const char*>(hit) : end;
        const char* stop = brk > p && brk[-1] == '\r' ? brk - 1 : brk;
        lines.emplace_back(p, static_cast<std::size_t>(stop - p));
        p = brk + 1;
    }
    return lines;
}

// The least a cycle does to each cell: a short text put in it.
void fillCells(PlainCell* cells, std::size_t count) {
    static constexpr char kTexts[8][2] = {{'0'},      {'1'}, {'1', '2'}, {'3'},
                                          {'4', '5'}, {'6'}, {'7', '8'}, {'9', '9'}};
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(cells[i].bytes, kTexts[i & 7], 2);
        cells[i].len = static_cast<std::uint8_t>(1 + (i & 1));
    }
}

void BM_Floor(benchmark::State& state, int draws, Layout layout) {
    const fs::path file = folderFor(draws) / (std::string(layout.x) + ".dat");
    const std::size_t rows = static_cast<std::size_t>(draws) + 3;
    const std::size_t cols = static_cast<std::size_t>(layout.groups) + 2;
    std::vector<PlainCell> cells(rows * cols);
    for (auto _ : state) {
        const std::string text = readFile(file);
        const std::vector<std::string_view> lines = cutLines(text);
        benchmark::DoNotOptimize(lines.data());
        fillCells(cells.data(), cells.size());
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
        if (lines.size() != static_cast<std::size_t>(draws)) {
            state.SkipWithError("the draw file is not as generated");
            break;
        }
    }
    state.counters["per_cell"] =
        benchmark::Counter(double(rows * cols), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

// The floor for a first load: the same, into a new array whose pages are not there yet.
void BM_ColdFloor(benchmark::State& state, int draws, Layout layout) {
    const fs::path file = folderFor(draws) / (std::string(layout.x) + ".dat");
    const std::size_t rows = static_cast<std::size_t>(draws) + 3;
    const std::size_t cols = static_cast<std::size_t>(layout.groups) + 2;
    for (auto _ : state) {
        const std::string text = readFile(file);
        const std::vector<std::string_view> lines = cutLines(text);
        benchmark::DoNotOptimize(lines.data());
        std::unique_ptr<PlainCell[]> cells(new PlainCell[rows * cols]);
        fillCells(cells.get(), rows * cols);
        benchmark::DoNotOptimize(cells.get());
        benchmark::ClobberMemory();
        state.PauseTiming();
        cells.reset();
        state.ResumeTiming();
        if (lines.size() != static_cast<std::size_t>(draws)) {
            state.SkipWithError("the draw file is not as generated");
            break;
        }
    }
}

// Resident memory of a 1,000,000 x 52 table, measured in a freshly started copy of this
// program, so that nothing allocated or freed before shifts the figures.
constexpr const char* kResidentChildFlag = "--resident-child";

long statusKiB(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

int residentChild(const char* folder) {
    const Layout layout = kLayouts[2];
    Ttally tally;
    prepareTally(tally);
    RecordingWarnings warnings;
    NullStore store;
    const long before = statusKiB("VmRSS");
    confirmCycle(systemEnv(), folder, inputFor(layout, Order::Sequential), tally, warnings, store);
    const long after = statusKiB("VmRSS");
    const long peak = statusKiB("VmHWM");
    confirmCycle(systemEnv(), folder, inputFor(layout, Order::Interval), tally, warnings, store);
    const long again = statusKiB("VmRSS");
    const long peakAgain = statusKiB("VmHWM");
    std::printf("%ld %ld %ld %ld %ld %d %d\n", before, after, peak, again, peakAgain,
                tally.rowCount(), tally.colCount());
    return 0;
}

struct ResidentFigures {
    long before = 0, after = 0, peak = 0, again = 0, peakAgain = 0;
    int rows = 0, cols = 0;
};

bool measureResident(int draws, ResidentFigures& r) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    const std::string folder = folderFor(draws).string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl("/proc/self/exe", "engine_bench", kResidentChildFlag, folder.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(out.c_str(), "%ld %ld %ld %ld %ld %d %d", &r.before, &r.after, &r.peak,
                       &r.again, &r.peakAgain, &r.rows, &r.cols) == 7;
}

void BM_Resident(benchmark::State& state) {
    ResidentFigures full, half;
    for (auto _ : state) {
        if (!measureResident(kHalfDraws, half) || !measureResident(1000000, full)) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    const auto [before, after, peak, again, peakAgain, rows, cols] = full;
    const double cells = double(rows) * cols;
    state.counters["rows"] = rows;
    state.counters["cols"] = cols;
    state.counters["B/cell"] = (after - before) * 1024.0 / cells;
    state.counters["peak_B/cell"] = (peak - before) * 1024.0 / cells;
    state.counters["B/cell_2nd"] = (again - before) * 1024.0 / cells;
    state.counters["peak_B/cell_2nd"] = (peakAgain - before) * 1024.0 / cells;
    // What each further cell costs: the table's fixed part (thread stacks, the rounding
    // of each column's block to pages, the pool) cancels out.
    const double halfCells = double(half.rows) * half.cols;
    state.counters["marginal_B/cell"] =
        ((after - before) - (half.after - half.before)) * 1024.0 / (cells - halfCells);
}

std::string cycleName(int draws, const Layout& l, Order order) {
    return "cycle/" + std::to_string(draws) + "/X" + l.x + "_A" + l.a + "_B" + l.b +
           (order == Order::Sequential ? "/seq" : "/int");
}
std::string floorName(int draws, const Layout& l) {
    return "floor/" + std::to_string(draws) + "/" + std::to_string(l.groups + 2) + "cols";
}
constexpr const char* kResidentName = "resident/1000000x52";
constexpr const char* kFirstName = "first_cycle/1000000/X50_A50_B1/seq";
constexpr const char* kColdFloorName = "cold_floor/1000000/52cols";
constexpr const char* kOneThreadName = "cycle_1thread/1000000/X50_A50_B1/seq";

void registerAll() {
    for (const int draws : kSizes) {
        for (const Layout& layout : kLayouts) {
            auto setup = [draws](benchmark::internal::Benchmark* b) {
                bench::bestOf(b->Unit(benchmark::kMillisecond)->UseRealTime(), kRepetitions);
                if (draws >= 1000000) {
                    b->Iterations(3);
                } else {
                    b->MinTime(0.1);
                }
            };
            setup(benchmark::RegisterBenchmark(floorName(draws, layout).c_str(), BM_Floor, draws,
                                               layout));
            for (const Order order : {Order::Sequential, Order::Interval}) {
                setup(benchmark::RegisterBenchmark(cycleName(draws, layout, order).c_str(),
                                                   BM_Cycle, draws, layout, order));
            }
        }
    }
    bench::bestOf(benchmark::RegisterBenchmark(kFirstName, BM_FirstCycle, 1000000, kLayouts[2])
                      ->Unit(benchmark::kMillisecond)
                      ->UseRealTime()
                      ->Iterations(2),
                  kRepetitions);
    bench::bestOf(benchmark::RegisterBenchmark(kColdFloorName, BM_ColdFloor, 1000000, kLayouts[2])
                      ->Unit(benchmark::kMillisecond)
                      ->UseRealTime()
                      ->Iterations(2),
                  kRepetitions);
    bench::bestOf(
        benchmark::RegisterBenchmark(kOneThreadName, BM_CycleOneThread, 1000000, kLayouts[2])
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3),
        kRepetitions);
    benchmark::RegisterBenchmark(kResidentName, BM_Resident)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

using bench::verdict;

void printSummary(const bench::SummaryReporter& reporter) {
    const auto& results = reporter.results;
    auto seconds = [&](const std::string& name) { return reporter.seconds(name); };

    std::printf("\nSummary (best of %d repetitions, real time)\n", kRepetitions);
    std::printf("%-9s %-15s %-5s %10s %10s %8s %10s\n", "draws", "layout", "order", "cycle ms",
                "floor ms", "x floor", "x per 10x");
    for (const Layout& l : kLayouts) {
        for (const Order order : {Order::Sequential, Order::Interval}) {
            double previous = -1;
            int previousDraws = 0;
            for (const int draws : kSizes) {
                const double cycle = seconds(cycleName(draws, l, order));
                const double floor = seconds(floorName(draws, l));
                if (cycle < 0 || floor < 0) continue;
                char scale[32] = "";
                // Time growth per tenfold growth of the draws.
                if (previous > 0)
                    std::snprintf(scale, sizeof scale, "%.2f",
                                  cycle / previous * 10.0 * previousDraws / draws);
                std::printf("%-9d X%-2s A%-2s B%-6s %-5s %10.2f %10.2f %8.2f %10s\n", draws, l.x,
                            l.a, l.b, order == Order::Sequential ? "seq" : "int", cycle * 1e3,
                            floor * 1e3, cycle / floor, scale);
                previous = cycle;
                previousDraws = draws;
            }
        }
    }

    std::printf("\nTargets\n");
    const Layout& wide = kLayouts[2];
    const double floor = seconds(floorName(1000000, wide));
    for (const Order order : {Order::Sequential, Order::Interval}) {
        const double big = seconds(cycleName(1000000, wide, order));
        const double mid = seconds(cycleName(100000, wide, order));
        const char* o = order == Order::Sequential ? "seq" : "int";
        if (big > 0 && floor > 0)
            std::printf("  cycle 1,000,000 x 50 groups (%s) within 2 x floor: %.2f x  %s\n", o,
                        big / floor, verdict(big <= 2 * floor));
        if (big > 0 && mid > 0)
            std::printf("  linear (%s): 10 x the draws costs %.2f x the time (<= 11)  %s\n", o,
                        big / mid, verdict(big <= 11 * mid));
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
    for (const Order order : {Order::Sequential, Order::Interval}) {
        const double big = seconds(cycleName(1000000, wide, order));
        if (big > 0 && floor > 0)
            std::printf(
                "  full cycle 1,000,000 x 50 groups (%s), file changed, against the "
                "single-threaded floor: %.2f x (<= 1.0)  %s\n",
                order == Order::Sequential ? "seq" : "int", big / floor, verdict(big <= floor));
    }
    const double oneThread = seconds(kOneThreadName);
    if (oneThread > 0 && floor > 0)
        std::printf("    (the same on one thread: %.1f ms, %.2f x floor)\n", oneThread * 1e3,
                    oneThread / floor);
    const double firstLoad = seconds(kFirstName);
    const double coldFloor = seconds(kColdFloorName);
    if (firstLoad > 0 && coldFloor > 0)
        std::printf(
            "  first (cold) cycle into a new table, 1,000,000 x 50: %.1f ms, cold floor %.1f "
            "ms: %.2f x (<= 1.5)  %s\n",
            firstLoad * 1e3, coldFloor * 1e3, firstLoad / coldFloor,
            verdict(firstLoad <= 1.5 * coldFloor));
    const auto it = results.find(kResidentName);
    if (it != results.end() && it->second.counters.count("B/cell")) {
        const auto& c = it->second.counters;
        const double perCell = c.at("B/cell").value;
        std::printf("  resident memory per cell of the 1,000,000 x 52 table: %.2f B (<= 10)  %s\n",
                    perCell, verdict(perCell <= 10));
        std::printf(
            "    peak during the load %.2f B/cell; after a second cycle %.2f B/cell, "
            "peak %.2f B/cell\n",
            c.at("peak_B/cell").value, c.at("B/cell_2nd").value, c.at("peak_B/cell_2nd").value);
        if (c.count("marginal_B/cell")) {
            const double marginal = c.at("marginal_B/cell").value;
            std::printf(
                "  resident bytes a cell, 1,000,000 x 52 (each further cell, 500,000 -> "
                "1,000,000 rows): %.3f B (<= 4)  %s; all told %.3f B with the fixed part\n",
                marginal, verdict(marginal <= 4.0), perCell);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kResidentChildFlag) == 0) return residentChild(argv[2]);

    std::vector<char*> args = bench::withInterleaving(argc, argv);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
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
