#include "vek/platform/CriticalSection.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace VEK::Platform {
namespace {

void PauseProcessor() {
#if defined(__x86_64__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

void CriticalSection::lock() noexcept {
    if (try_lock()) return;
    WaitAndTake();
    mOwner.store(pthread_self(), std::memory_order_relaxed);
    mDepth = 1;
}

bool CriticalSection::try_lock() noexcept {
    const pthread_t self = pthread_self();
    if (mOwner.load(std::memory_order_relaxed) != self) {
        if (!TryTake()) return false;
        mOwner.store(self, std::memory_order_relaxed);
    }
    ++mDepth;
    return true;
}

void CriticalSection::unlock() noexcept {
    if (--mDepth > 0) return;
    mOwner.store({}, std::memory_order_relaxed);
    if (mState.exchange(kFree, std::memory_order_release) == kHeldWithWaiters) {
        syscall(SYS_futex, &mState, FUTEX_WAKE_PRIVATE, 1);
    }
}

bool CriticalSection::TryTake() {
    State expected = kFree;
    return mState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire);
}

void CriticalSection::WaitAndTake() {
    for (int spin = 0; spin < kSpinCount; ++spin) {
        if (mState.load(std::memory_order_relaxed) == kFree && TryTake()) return;
        PauseProcessor();
    }
    // A thread that has slept cannot know whether it was the last, so it keeps the waiters' mark.
    while (mState.exchange(kHeldWithWaiters, std::memory_order_acquire) != kFree) {
        syscall(SYS_futex, &mState, FUTEX_WAIT_PRIVATE, kHeldWithWaiters, nullptr);
    }
}

}  // namespace VEK::Platform
