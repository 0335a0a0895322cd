#pragma once

#include <mutex>

#include "vek/threads/SpinMutex.h"

namespace VEK::Objects::Threads {

/// Holds at most one `SpinMutex` at a time, and frees it when destroyed.
class VEK_API SpinLock {
public:
    SpinLock() = default;
    explicit SpinLock(SpinMutex& mutex) : mLock(mutex) {}

    /// Frees the mutex it held first, because that may be the same one.
    void Acquire(SpinMutex& mutex) {
        Release();
        mLock = std::unique_lock(mutex);
    }

    /// Does nothing when it holds none.
    void Release() { mLock = {}; }

private:
    std::unique_lock<SpinMutex> mLock;
};

}  // namespace VEK::Objects::Threads
