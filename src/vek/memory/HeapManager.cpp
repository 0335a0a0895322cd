/*
 * Routes heap work through five replaceable callbacks and runs recovery when an allocation fails.
 * Initialize either installs a built-in set or has the callbacks already present make the default
 * heap. SafeAllocate comes to AllocateWithRecovery only after a plain attempt has returned null. A
 * mutex lets one thread recover at a time, and a thread-local flag stops a recovery from starting
 * another inside itself.
 */
#include "vek/memory/HeapManager.h"

#include <oneapi/tbb/scalable_allocator.h>

#include <cstdlib>
#include <new>
#include <utility>

#include "vek/core/IOutOfMemoryHandler.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/New.h"
#include "vek/threads/Lock.h"
#include "vek/threads/Mutex.h"

namespace VEK::Objects {
namespace {

constexpr size_t kDefaultHeapInitialSize = size_t{1024} * 1024;
constexpr size_t kNoMaximumSize = 0;

void InstallSystemCallbacks() {
    HeapManager::InitializeHeapCallbacks(OS::NewHeap, OS::DeleteHeap, OS::HeapAllocate,
                                         OS::HeapDeallocate, OS::HeapReallocate);
    // The limit is soft: beyond it the scalable allocator gives cached memory back to the system,
    // but requests do not fail because of it.
    scalable_allocation_mode(TBBMALLOC_SET_SOFT_HEAP_LIMIT,
                             static_cast<std::intptr_t>(ObjModel::CPUMemoryLimit()));
}

// Here a heap is always null and the heap argument is ignored, so all blocks share the C runtime's
// heap.
void InstallRuntimeCallbacks() {
    HeapManager::InitializeHeapCallbacks(
        [](HeapCreateFlags, size_t, size_t) -> void* { return nullptr; }, [](void*) {},
        [](void*, size_t size) { return std::malloc(size); },
        [](void*, void* block) { std::free(block); },
        [](void*, void* block, size_t size) { return std::realloc(block, size); });
}

/// Set while this thread recovers from a failed allocation: in the retries, the free crawls and the
/// host's handler. Only the failure path reads it.
constinit thread_local bool recovering = false;

// The destructor clears the flag even when the recovery ends in an exception. It need not restore
// an older value, because AllocateWithRecovery throws before making a second one on the same
// thread.
class RecoveringThread {
public:
    RecoveringThread() { recovering = true; }
    ~RecoveringThread() { recovering = false; }

    RecoveringThread(const RecoveringThread&) = delete;
    RecoveringThread& operator=(const RecoveringThread&) = delete;
};

Threads::Mutex* NewMutexOrNull() {
    try {
        return New<Threads::Mutex>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

HeapManager::CreateHeapCB HeapManager::mCreateHeapCB = nullptr;
HeapManager::DestroyHeapCB HeapManager::mDestroyHeapCB = nullptr;
HeapManager::HeapAllocCB HeapManager::mHeapAllocCB = nullptr;
HeapManager::HeapDeallocCB HeapManager::mHeapDeallocCB = nullptr;
HeapManager::HeapReallocCB HeapManager::mHeapReallocCB = nullptr;
void* HeapManager::mDefaultHeapHandle = nullptr;
void* HeapManager::mPrivateDefaultHeap = nullptr;
bool HeapManager::mUseCRTAllocation = false;
bool HeapManager::mIsInitialized = false;
Threads::Mutex* HeapManager::mOOMSyncRoot = nullptr;

void HeapManager::InitializeHeapCallbacks(CreateHeapCB create, DestroyHeapCB destroy,
                                          HeapAllocCB allocate, HeapDeallocCB deallocate,
                                          HeapReallocCB reallocate) {
    if (!create || !destroy || !allocate || !deallocate || !reallocate) return;
    mCreateHeapCB = create;
    mDestroyHeapCB = destroy;
    mHeapAllocCB = allocate;
    mHeapDeallocCB = deallocate;
    mHeapReallocCB = reallocate;
}

void HeapManager::Initialize() {
    // A repeated call would replace the mutex, which another thread might be holding.
    if (mIsInitialized) return;
    mOOMSyncRoot = NewMutexOrNull();
    // A first start without callbacks leaves the default heap null. Release keeps the callbacks,
    // so the next start takes this branch and, with the system set, makes a heap.
    if (mCreateHeapCB) {
        mDefaultHeapHandle = MakeDefaultHeap();
    } else if (mUseCRTAllocation) {
        InstallRuntimeCallbacks();
    } else {
        InstallSystemCallbacks();
    }
    mIsInitialized = true;
}

void* HeapManager::MakeDefaultHeap() {
    // No teardown destroys the default heap, so one private heap serves every restart.
    const bool isPrivate = mCreateHeapCB == OS::NewHeap;
    if (isPrivate && mPrivateDefaultHeap) return mPrivateDefaultHeap;
    void* const heap = CreateHeap(HeapCreateFlags{}, kDefaultHeapInitialSize, kNoMaximumSize);
    if (isPrivate) mPrivateDefaultHeap = heap;
    return heap;
}

void HeapManager::Release() {
    // The member is null before the deletion begins, so nothing can find a mutex that is being
    // destroyed through it.
    DeleteObject(std::exchange(mOOMSyncRoot, nullptr));
    mIsInitialized = false;
}

void* HeapManager::CreateHeap(HeapCreateFlags flags, size_t initialSize, size_t maximumSize) {
    return mCreateHeapCB ? mCreateHeapCB(flags, initialSize, maximumSize) : nullptr;
}

void HeapManager::DestroyHeap(void* heap) {
    // Without this, the next MakeDefaultHeap would hand out the destroyed heap.
    if (heap && heap == mPrivateDefaultHeap) mPrivateDefaultHeap = nullptr;
    if (mDestroyHeapCB) mDestroyHeapCB(heap);
}

void* HeapManager::Reallocate(void* heap, void* block, size_t size) {
    return mHeapReallocCB ? mHeapReallocCB(heap, block, size) : nullptr;
}

void* HeapManager::AllocateWithRecovery(void* heap, size_t size) {
    // A recovery of its own would call the handler again, whose work fails again, level after
    // level until the stack is gone. The outer recovery goes on once this request has failed.
    if (recovering) throw std::bad_alloc();
    const RecoveringThread scope;
    Threads::Lock lock;
    if (mOOMSyncRoot) lock.Acquire(*mOOMSyncRoot);
    // With a MaxRetryCount of 3 and RetryOutOfMemory answering true, Allocate runs three times:
    // failures 1 and 2 loop, and failure 3 goes to HandleOutOfMemory. A count of 0 or 1 leaves a
    // single attempt.
    for (int attempt = 1;; ++attempt) {
        // Tried before the first round of recovery, because another thread may have freed memory
        // while this one waited for the mutex.
        if (void* const block = Allocate(heap, size)) return block;
        const bool mayRetry = ObjModel::RetryOutOfMemory(kSystemMemory, attempt);
        if (!mayRetry || attempt >= ObjModel::MaxRetryCount()) {
            ObjModel::HandleOutOfMemory(kSystemMemory);  // throws
        }
    }
}

}  // namespace VEK::Objects
