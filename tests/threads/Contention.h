#pragma once

#include <future>
#include <thread>

#include "support/Race.h"

namespace VEK::Objects::Threads {

/// Whether no increment of a plain counter is lost when several threads make them, each under the
/// guard that `makeGuard(thread)` answers.
template <class MakeGuard>
bool Excludes(MakeGuard makeGuard) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 1000;
    constexpr int kRoundsBetweenNaps = 100;
    int counter = 0;
    Testing::Race(kThreads, [&](int thread) {
        for (int round = 0; round < kRounds; ++round) {
            [[maybe_unused]] const auto guard = makeGuard(thread);
            const int seen = counter;
            if (round % kRoundsBetweenNaps == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            counter = seen + 1;
        }
    });
    return counter == kThreads * kRounds;
}

/// Whether another thread could take the mutex now.
template <class M>
bool IsFree(M& mutex) {
    return std::async(std::launch::async,
                      [&] { return std::unique_lock(mutex, std::try_to_lock).owns_lock(); })
        .get();
}

}  // namespace VEK::Objects::Threads
