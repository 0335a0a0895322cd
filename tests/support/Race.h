#pragma once

#include <latch>
#include <thread>
#include <vector>

namespace VEK::Objects::Testing {

/// Runs `work(thread)` on several threads that start together, and waits for them all.
template <class Work>
void Race(int threadCount, Work work) {
    std::latch start(threadCount);
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([&, thread] {
            start.arrive_and_wait();
            work(thread);
        });
    }
}

}  // namespace VEK::Objects::Testing
