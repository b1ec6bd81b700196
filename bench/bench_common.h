// What the benchmark programs share: a temporary data folder, the best-of-repetitions
// reporter whose figures the summaries use, and random interleaving of repetitions.
// (What only the window's programs share, which needs Qt, is in bench_widgets.h.)
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/tempdir.h"

namespace ravelo::bench {

using testing::makeTempFolder;

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// Repetitions of all benchmarks run in random order, so that a slow spell of the machine
// hits the two sides of a ratio alike, and only the best repetition is shown and kept.
inline benchmark::internal::Benchmark* bestOf(benchmark::internal::Benchmark* b, int repetitions) {
    return b->Repetitions(repetitions)
        ->ComputeStatistics("min", minimum)
        ->DisplayAggregatesOnly(true);
}

// Shows and keeps, per benchmark name, the best repetition or the single run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        double seconds = 0;  // real (or manual) time per iteration
        benchmark::UserCounters counters;
    };
    std::map<std::string, Result> results;

    double seconds(const std::string& name) const {
        const auto it = results.find(name);
        return it == results.end() ? -1 : it->second.seconds;
    }
    // The seconds of two benchmarks to compare, when both ran.
    std::optional<std::pair<double, double>> both(const std::string& a,
                                                  const std::string& b) const {
        const double first = seconds(a), second = seconds(b);
        if (first <= 0 || second <= 0) return std::nullopt;
        return std::pair(first, second);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            const bool best = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.error_occurred) {
                shown.push_back(run);
            } else if (best || single) {
                shown.push_back(run);
                Result& r = results[run.run_name.function_name];
                // Aggregates keep the accumulated time of one repetition, as runs do.
                r.seconds = run.real_accumulated_time / double(run.iterations);
                r.counters = run.counters;
            }
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
};

// argv with --benchmark_enable_random_interleaving=true added unless given; the storage
// lives as long as the returned vector.
inline std::vector<char*> withInterleaving(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    const bool chosen = std::any_of(args.begin(), args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
    });
    if (!chosen) args.insert(args.begin() + 1, interleave);
    args.push_back(nullptr);
    return args;
}

// Google Benchmark's set-up over withInterleaving()'s arguments, which `args` keeps for as
// long as argv points into it; false when the command line holds an unknown argument.
inline bool initialise(int& argc, char**& argv, std::vector<char*>& args) {
    args = withInterleaving(argc, argv);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// A figure of this process's /proc/self/status in KiB (VmRSS, VmHWM), -1 when unknown.
inline long statusKiB(const char* field) {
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

inline const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace ravelo::bench
