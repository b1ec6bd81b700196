#include "parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ravelo {
namespace {

struct FailingRun {
    std::string name;
    unsigned threads;
    bool onHelper;  // the failing task runs on a helper thread, not the caller's
};

std::string caseName(const ::testing::TestParamInfo<FailingRun>& info) { return info.param.name; }

class RunOnThreadsFailure : public ::testing::TestWithParam<FailingRun> {};

// A task that runs out of memory on any thread reaches the caller as that error, after
// every thread has stopped: thrown on a helper it used to end the whole program.
TEST_P(RunOnThreadsFailure, reachesTheCallerAfterEveryThreadStopped) {
    const FailingRun run = GetParam();
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> running{0};
    std::atomic<bool> thrown{false};
    // The other side's tasks wait for the failure, so that the failing side surely runs one.
    const auto task = [&](int, unsigned) {
        ++running;
        const bool failingSide = (std::this_thread::get_id() == caller) != run.onHelper;
        if (failingSide && !thrown.exchange(true)) {
            --running;
            throw std::bad_alloc();
        }
        while (run.threads > 1 && !failingSide && !thrown) std::this_thread::yield();
        --running;
    };
    EXPECT_THROW(runOnThreads(run.threads, 64, task), std::bad_alloc);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(running, 0);  // nothing still at work once the error is out
}

INSTANTIATE_TEST_SUITE_P(Threads, RunOnThreadsFailure,
                         ::testing::Values(FailingRun{"one_thread", 1, false},
                                           FailingRun{"four_threads_caller", 4, false},
                                           FailingRun{"four_threads_helper", 4, true}),
                         caseName);

TEST(RunOnThreads, runsEveryTaskOnce) {
    std::vector<std::atomic<int>> runs(200);
    std::set<unsigned> slots;
    std::mutex lock;
    runOnThreads(4, 200, [&](int i, unsigned slot) {
        ++runs[static_cast<std::size_t>(i)];
        const std::lock_guard<std::mutex> hold(lock);
        slots.insert(slot);
    });
    for (const auto& count : runs) EXPECT_EQ(count, 1);
    for (unsigned slot : slots) EXPECT_LT(slot, 4u);
}

}  // namespace
}  // namespace ravelo
