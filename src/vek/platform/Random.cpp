#include "vek/platform/Random.h"

#include <pthread.h>

#include <atomic>
#include <random>

namespace VEK::Platform {
namespace {

/// How many forks have led to this process, counted in the child of each.
std::atomic<u64> gForks{0};

void CountFork() { gForks.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

u64 RandomNumber() {
    [[maybe_unused]] static const bool counting = pthread_atfork(nullptr, nullptr, CountFork) == 0;
    thread_local std::mt19937_64 engine;
    // A thread made before the first call, and every thread of a forked child, seeds at its first.
    thread_local u64 seededAt = ~u64{0};
    const u64 forks = gForks.load(std::memory_order_relaxed);
    if (seededAt != forks) {
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device(), device(), device()};
        engine.seed(seeds);
        seededAt = forks;
    }
    return engine();
}

}  // namespace VEK::Platform
