#pragma once

#include <atomic>
#include <thread>

#include "vek/platform/Export.h"

namespace VEK::Platform {

/// A recursive mutex that spins before it waits, with the standard lock interface. It holds no
/// resource of the system, so one in a static stays usable until the process ends.
class VEK_API CriticalSection {
public:
    static constexpr int kSpinCount = 4000;

    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() noexcept;
    bool try_lock() noexcept;
    void unlock() noexcept;

private:
    enum State : int { kFree, kHeld, kHeldWithWaiters };

    bool TryTake();
    void WaitAndTake();

    std::atomic<State> mState = kFree;
    int mDepth = 0;
    std::atomic<std::thread::native_handle_type> mOwner = {};
};

}  // namespace VEK::Platform
