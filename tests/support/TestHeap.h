#pragma once

#include <atomic>
#include <cstdlib>

#include "vek/memory/HeapManager.h"

namespace VEK::Objects::Testing {

/// The heap manager's callbacks for as long as it lives. It counts, fails on demand and otherwise
/// passes on to the built-in road, so older blocks can still be freed.
class TestHeap {
public:
    TestHeap() {
        mCurrent = this;
        HeapManager::InitializeHeapCallbacks(Create, Destroy, CountedAllocate, CountedDeallocate,
                                             Reallocate);
    }

    ~TestHeap() {
        if (HeapManager::UseCRTAllocation()) {
            HeapManager::InitializeHeapCallbacks(Create, Destroy, Allocate, Deallocate, Reallocate);
        } else {
            HeapManager::InitializeHeapCallbacks(OS::NewHeap, OS::DeleteHeap, OS::HeapAllocate,
                                                 OS::HeapDeallocate, OS::HeapReallocate);
        }
    }

    TestHeap(const TestHeap&) = delete;
    TestHeap& operator=(const TestHeap&) = delete;

    /// The next `count` requests answer null.
    void FailNext(int count) { mLastFailure = mRequests + count; }
    void FailAlways() { FailNext(1'000'000); }
    void StopFailing() { FailNext(0); }

    int Requests() const { return mRequests; }
    int Frees() const { return mFrees; }
    int LiveBlocks() const { return mGranted - mFrees; }
    size_t LastSize() const { return mLastSize; }
    char* LastBlock() const { return mLastBlock; }

private:
    /// A sanitizer ends the process on a request that no machine can serve.
    static constexpr size_t kLargestRequest = size_t{1} << 36;

    static void* Create(HeapCreateFlags flags, size_t initialSize, size_t maximumSize) {
        if (HeapManager::UseCRTAllocation()) return nullptr;
        return OS::NewHeap(flags, initialSize, maximumSize);
    }

    static void Destroy(void* heap) { OS::DeleteHeap(heap); }

    static void* Allocate(void* heap, size_t size) {
        return HeapManager::UseCRTAllocation() ? std::malloc(size) : OS::HeapAllocate(heap, size);
    }

    static void Deallocate(void* heap, void* block) {
        HeapManager::UseCRTAllocation() ? std::free(block) : OS::HeapDeallocate(heap, block);
    }

    static void* Reallocate(void* heap, void* block, size_t size) {
        return HeapManager::UseCRTAllocation() ? std::realloc(block, size)
                                               : OS::HeapReallocate(heap, block, size);
    }

    // Relaxed, so that counting does not order threads and hide their races from a sanitizer.
    static void* CountedAllocate(void* heap, size_t size) {
        constexpr auto kRelaxed = std::memory_order_relaxed;
        TestHeap& self = *mCurrent;
        self.mLastSize.store(size, kRelaxed);
        const bool fails = self.mRequests.fetch_add(1, kRelaxed) < self.mLastFailure.load(kRelaxed);
        if (fails || size > kLargestRequest) return nullptr;
        void* const block = Allocate(heap, size);
        if (block) self.mGranted.fetch_add(1, kRelaxed);
        self.mLastBlock.store(static_cast<char*>(block), kRelaxed);
        return block;
    }

    static void CountedDeallocate(void* heap, void* block) {
        mCurrent->mFrees.fetch_add(1, std::memory_order_relaxed);
        Deallocate(heap, block);
    }

    static inline TestHeap* mCurrent = nullptr;
    std::atomic<int> mRequests = 0;
    std::atomic<int> mLastFailure = 0;
    std::atomic<int> mGranted = 0;
    std::atomic<int> mFrees = 0;
    std::atomic<size_t> mLastSize = 0;
    std::atomic<char*> mLastBlock = nullptr;
};

}  // namespace VEK::Objects::Testing
