#pragma once

#include <atomic>
#include <thread>

#include "vek/threads/SpinMutex.h"

namespace VEK::Objects::Threads::detail {

/// The spin mutex of a name. It remembers its holder, because a `NamedLock<Lock>` may come upon it
/// and promises that the holder can enter again.
class CachedSpinMutex final : public SpinMutex {
public:
    void Enter() {
        const auto self = std::this_thread::get_id();
        if (mHolder.load(std::memory_order_relaxed) != self) {
            lock();
            mHolder.store(self, std::memory_order_relaxed);
        }
        ++mDepth;
    }

    void Leave() {
        if (--mDepth > 0) return;
        mHolder.store({}, std::memory_order_relaxed);
        unlock();
    }

private:
    int mDepth = 0;
    std::atomic<std::thread::id> mHolder;
};

}  // namespace VEK::Objects::Threads::detail
