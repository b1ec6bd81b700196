// Runs a fixed set of tasks on a few threads, for the load's passes over a large file.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace ravelo {

// Runs task(i, slot) for every i in [0, count), each once, on up to `threads` threads,
// this one among them; slot (below `threads`) names the thread, for its own buffers. A
// thread that cannot be created is done without: the others take its share.
template <class Task>
void runOnThreads(unsigned threads, int count, const Task& task) {
    std::atomic<int> next{0};
    auto worker = [&](unsigned slot) {
        for (int i = next++; i < count; i = next++) task(i, slot);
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
}

}  // namespace ravelo
