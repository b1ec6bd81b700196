// Runs a fixed set of tasks on a few threads, for the load's passes over a large file.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ravelo {

// Runs task(i, slot) for every i in [0, count), each once, on up to `threads` threads,
// this one among them; slot (below `threads`) names the thread, for its own buffers. A
// thread that cannot be created is done without: the others take its share. A task that
// throws (running out of memory, say) ends the run: no further task starts, every thread
// is joined, and the first error is rethrown here, on the calling thread, where the
// caller's handler sees it; an error may not leave a thread of its own, which would end
// the program.
template <class Task>
void runOnThreads(unsigned threads, int count, const Task& task) {
    std::atomic<int> next{0};
    std::mutex failedLock;
    std::exception_ptr failed;
    auto worker = [&](unsigned slot) {
        try {
            for (int i = next++; i < count; i = next++) task(i, slot);
        } catch (...) {
            next = count;
            const std::lock_guard<std::mutex> hold(failedLock);
            if (!failed) failed = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && static_cast<int>(t) < count; ++t) {
        try {
            helpers.emplace_back(worker, t);
        } catch (...) {
            break;
        }
    }
    worker(0);
    for (std::thread& helper : helpers) helper.join();
    if (failed) std::rethrow_exception(failed);
}

}  // namespace ravelo
