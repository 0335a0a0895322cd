#pragma once

#include <mutex>

#include "vek/threads/Mutex.h"

namespace VEK::Objects::Threads {

/// Owns at most one `Mutex` at a time, and leaves it when destroyed.
class VEK_API Lock {
public:
    Lock() = default;
    explicit Lock(Mutex& mutex) : mLock(mutex) {}

    /// Enters `mutex`, and only then leaves the one it owned.
    void Acquire(Mutex& mutex) { mLock = std::unique_lock(mutex); }

    /// Enters `mutex` if that needs no wait. The one it owned is left either way.
    bool TryAcquire(Mutex& mutex) {
        mLock = std::unique_lock(mutex, std::try_to_lock);
        return mLock.owns_lock();
    }

    /// Throws `std::system_error` (operation not permitted) when it owns nothing.
    void Release() { mLock.unlock(); }

private:
    std::unique_lock<Mutex> mLock;
};

}  // namespace VEK::Objects::Threads
