#pragma once

#include "vek/os/Heap.h"
#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Objects {

namespace Threads {
class Mutex;
}

/// Decides where the library's memory comes from: the host's callbacks, or else the operating
/// system (whose null heap is the scalable allocator), or in CRT mode `malloc`.
///
/// The host chooses before the first `ObjModel::Initialize`, because a block goes back through
/// whatever callback is installed when it is freed.
class VEK_API HeapManager {
public:
    using CreateHeapCB = void* (*)(HeapCreateFlags flags, size_t initialSize, size_t maximumSize);
    using DestroyHeapCB = void (*)(void* heap);
    using HeapAllocCB = void* (*)(void* heap, size_t size);
    using HeapDeallocCB = void (*)(void* heap, void* block);
    using HeapReallocCB = void* (*)(void* heap, void* block, size_t size);

    HeapManager() = delete;

    /// Changes nothing unless all five are given. A callback reports failure by answering null.
    static void InitializeHeapCallbacks(CreateHeapCB create, DestroyHeapCB destroy,
                                        HeapAllocCB allocate, HeapDeallocCB deallocate,
                                        HeapReallocCB reallocate);

    /// Installs a built-in set of callbacks when there are none. When there are, as is also the
    /// case after a `Release`, it has them make the default heap.
    static void Initialize();

    /// The callbacks, the default heap and CRT mode stay.
    static void Release();

    /// These call the installed callback. While there is none they do nothing and answer null.
    static void* CreateHeap(HeapCreateFlags flags, size_t initialSize, size_t maximumSize);
    static void DestroyHeap(void* heap);
    static void* Allocate(void* heap, size_t size) {
        return mHeapAllocCB ? mHeapAllocCB(heap, size) : nullptr;
    }
    static void Deallocate(void* heap, void* block) {
        if (mHeapDeallocCB) mHeapDeallocCB(heap, block);
    }
    static void* Reallocate(void* heap, void* block, size_t size);

    /// Never null: a failure is retried between rounds of `ObjModel::RetryOutOfMemory`, and ends in
    /// `ObjModel::HandleOutOfMemory`, which throws `std::bad_alloc`. A failure while the same
    /// thread is already recovering (in a free crawl, or in the host's handler) throws at once.
    static void* SafeAllocate(void* heap, size_t size) {
        void* const block = Allocate(heap, size);
        return block ? block : AllocateWithRecovery(heap, size);
    }

    static void* DefaultHeap() { return mDefaultHeapHandle; }

    static bool UseCRTAllocation() { return mUseCRTAllocation; }
    static void UseCRTAllocation(bool on) { mUseCRTAllocation = on; }

private:
    static void* MakeDefaultHeap();
    static void* AllocateWithRecovery(void* heap, size_t size);

    static CreateHeapCB mCreateHeapCB;
    static DestroyHeapCB mDestroyHeapCB;
    static HeapAllocCB mHeapAllocCB;
    static HeapDeallocCB mHeapDeallocCB;
    static HeapReallocCB mHeapReallocCB;
    static void* mDefaultHeapHandle;
    static void* mPrivateDefaultHeap;  ///< the default heap that the operating system has made
    static bool mUseCRTAllocation;
    static bool mIsInitialized;
    static Threads::Mutex* mOOMSyncRoot;  ///< held from a first failure until recovery ends
};

}  // namespace VEK::Objects
