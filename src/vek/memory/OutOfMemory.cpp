// The members of ObjModel that recover from a failed allocation.

#include <oneapi/tbb/scalable_allocator.h>

#include <atomic>
#include <new>

#include "vek/core/IOutOfMemoryHandler.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/AMemoryMonitor.h"
#include "vek/memory/AMemoryScheduler.h"
#include "vek/memory/HeapManager.h"
#include "vek/memory/IFixedBlockAllocator.h"
#include "vek/memory/Lasting.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

constexpr float kFreeEverything = 100.0f;

detail::Lasting<AMemoryScheduler> scheduler;

/// Held while a round of recovery runs, so that a round asked for inside it (a host that calls
/// `RetryOutOfMemory` itself) goes to the handler instead of starting another.
class RetryGuard {
public:
    RetryGuard() : mHeld(!mRecovering.exchange(true)) {}
    ~RetryGuard() {
        if (mHeld) mRecovering = false;
    }

    RetryGuard(const RetryGuard&) = delete;
    RetryGuard& operator=(const RetryGuard&) = delete;

    explicit operator bool() const { return mHeld; }

private:
    static inline std::atomic<bool> mRecovering = false;
    const bool mHeld;
};

void CleanScalableAllocator() {
    // The command crashes before the allocator's first use, which a host's callbacks may never
    // make. When even this request fails, the allocator has just emptied its buffers by itself.
    void* const probe = scalable_malloc(1);
    if (!probe) return;
    scalable_free(probe);
    scalable_allocation_command(TBBMALLOC_CLEAN_ALL_BUFFERS, nullptr);
}

void Crawl(IFixedBlockAllocatorCreator* creator) {
    if (creator) creator->FreeCrawl();
}

void TightenDeviceMemory(u64 roundsLeft) {
    AMemoryMonitor& monitor = ObjModel::MemoryMonitor();
    monitor.DeviceMemoryLimit(monitor.GetUsedDeviceMemory() +
                              roundsLeft * ObjModel::ReservedDeviceMemorySize());
}

void TightenSystemMemory(u64 roundsLeft) {
    AMemoryMonitor& monitor = ObjModel::MemoryMonitor();
    monitor.SystemMemoryLimit(monitor.GetUsedSystemMemory() +
                              roundsLeft * ObjModel::ReservedSystemMemorySize());
    Crawl(ObjModel::FixedBlockAllocatorCreator());
    Crawl(ObjModel::ConcurrentFixedBlockAllocatorCreator());
    if (!HeapManager::UseCRTAllocation()) CleanScalableAllocator();
}

/// Asks the host's objects for their memory. The age limit falls as the final failure nears.
void CrawlHostObjects(float ageLimit) {
    struct AgeLimitReset {
        ~AgeLimitReset() { ObjModel::MemoryScheduler().AgeLimitPercent(1.0f); }
    } const reset;
    ObjModel::MemoryScheduler().AgeLimitPercent(ageLimit);
    ObjModel::MemoryScheduler().FreeCrawl(kFreeEverything);
}

bool RunRecoveryRound(EOutOfMemoryIn where, int attempt) {
    const int rounds = ObjModel::MaxRetryCount();
    const auto roundsLeft = static_cast<u64>(i64{rounds} - attempt - 1);
    if (where == kSystemMemory) {
        TightenSystemMemory(roundsLeft);
    } else if (where == kDeviceMemory) {
        TightenDeviceMemory(roundsLeft);
    } else {
        return false;
    }
    CrawlHostObjects(static_cast<float>(roundsLeft) / static_cast<float>(rounds));
    return true;
}

}  // namespace

AMemoryScheduler& ObjModel::mMemoryScheduler = scheduler.value;
AMemoryMonitor ObjModel::mMemoryMonitor;

bool ObjModel::RetryOutOfMemory(EOutOfMemoryIn where, int attempt) {
    if (attempt < mMaxMemoryRetryCount) {
        if (const RetryGuard guard{}) return RunRecoveryRound(where, attempt);
    }
    return mOutOfMemoryHandler && mOutOfMemoryHandler->RetryOutOfMemory(where, attempt);
}

void ObjModel::HandleOutOfMemory(EOutOfMemoryIn where) {
    if (where == kDeviceMemory || where == kOtherDeviceMemory) {
        if (mOutOfMemoryHandler) mOutOfMemoryHandler->HandleOutOfMemory(where);
        return;
    }
    // The reserve goes first, so that the handler has memory to work with.
    if (char* const reserve = std::atomic_ref(mReservedMemory).exchange(nullptr)) {
        DeleteArray(reserve);
        if (mOutOfMemoryHandler) mOutOfMemoryHandler->HandleOutOfMemory(where);
    }
    throw std::bad_alloc();
}

}  // namespace VEK::Objects
