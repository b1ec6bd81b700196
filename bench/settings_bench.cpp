// What storing the parameters costs when set.ini is large (50 MB of comments ahead of the
// section) and nothing changes, as on every resize: the first store of a run reads the
// file once; every later one, with the file untouched, only compares its stamp.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench_common.h"
#include "env.h"
#include "settings.h"
#include "support/settingsfile.h"

namespace ravelo {
namespace {

namespace fs = std::filesystem;

fs::path gFolder;
const CycleInput kTen{"10", "5", "2", Order::Sequential};

fs::path iniPath() { return settingsFile(gFolder); }

void writeLargeIni() {
    gFolder = bench::makeTempFolder("ravelo-settings-bench-");
    std::string content;
    const std::string comment = "; " + std::string(62, '-') + "\r\n";
    while (content.size() < (std::size_t{50} << 20)) content += comment;
    bench::writeFile(iniPath(), content);
    // The section behind the comments, as Ravelo writes it.
    testing::writeSettings(iniPath(), kTen);
    // A stamp is trusted once it is older than the file system's time granularity.
    std::this_thread::sleep_for(std::chrono::nanoseconds(Settings::kSettledNs) +
                                std::chrono::milliseconds(100));
}

// A new Settings, as at start: it knows nothing yet, so it reads the file once.
void BM_FirstStore_50MB(benchmark::State& state) {
    for (auto _ : state) {
        Settings settings(systemEnv(), iniPath());
        settings.storeParameters(kTen);
    }
}

// Every cycle after that, the file untouched: a stamp, no read, no write.
void BM_UnchangedStore_50MB(benchmark::State& state) {
    Settings settings(systemEnv(), iniPath());
    settings.storeParameters(kTen);
    for (auto _ : state) settings.storeParameters(kTen);
}

}  // namespace
}  // namespace ravelo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ravelo::writeLargeIni();
    ravelo::bench::bestOf(
        benchmark::RegisterBenchmark("FirstStore_50MB", ravelo::BM_FirstStore_50MB), 5)
        ->Unit(benchmark::kMillisecond);
    ravelo::bench::bestOf(
        benchmark::RegisterBenchmark("UnchangedStore_50MB", ravelo::BM_UnchangedStore_50MB), 5)
        ->Unit(benchmark::kMicrosecond);
    ravelo::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double first = reporter.seconds("FirstStore_50MB");
    const double unchanged = reporter.seconds("UnchangedStore_50MB");
    std::printf(
        "\nstoring unchanged parameters, set.ini of 50 MB: first %.1f ms, then %.1f us "
        "(target: no read, no write)\n",
        first * 1e3, unchanged * 1e6);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(ravelo::gFolder, ec);
    return 0;
}
