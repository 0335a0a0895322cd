#pragma once

#include <oneapi/tbb/concurrent_queue.h>
#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/spin_mutex.h>

#include <atomic>

#include "vek/memory/BlockPool.h"
#include "vek/memory/HeapOperators.h"
#include "vek/memory/IFixedBlockAllocator.h"
#include "vek/memory/Roster.h"

namespace VEK::Objects {

/// A fixed-block allocator whose threads share no lock: each has a pool of its own, and freed
/// blocks pass between them through a queue, a chunk's worth at a time.
///
/// A copy is an empty allocator of the same shape, and assignment changes nothing.
class VEK_API DefaultConcurrentFixedBlockedAllocator : public IFixedBlockAllocator,
                                                       public HeapOperators {
public:
    /// A block has at least 8 bytes, and a chunk at least one block.
    DefaultConcurrentFixedBlockedAllocator(void* heap, size_t blockSize, unsigned blocksPerChunk,
                                           unsigned reserved);
    DefaultConcurrentFixedBlockedAllocator(const DefaultConcurrentFixedBlockedAllocator& other);
    DefaultConcurrentFixedBlockedAllocator& operator=(
        const DefaultConcurrentFixedBlockedAllocator&) {
        return *this;
    }

    /// Throws `std::bad_alloc` when a chunk is needed and out-of-memory recovery has failed.
    void* Allocate(size_t, const char*, int) override { return Allocate(); }
    void* Allocate(size_t) override { return Allocate(); }
    void* Allocate() override;

    /// Any thread may free any block. Null is ignored.
    void Deallocate(void* block) override;

    /// Frees every chunk when no block is in use or set aside in a full list, and otherwise
    /// nothing. Safe at any time: it gives up when it finds a thread inside the allocator.
    void FreeCrawl() override;

    /// Frees every chunk, whether or not blocks are in use.
    void Delete() override;

    size_t BlockSize() const override;
    size_t Alignment() const override;
    void* Heap() const override;

protected:
    ~DefaultConcurrentFixedBlockedAllocator() override;

private:
    /// One thread's part of the allocator.
    struct ThreadLocalItem {
        tbb::spin_mutex inUse;  ///< only ever contended by a crawl
        detail::BlockPool pool;
        void* fullList = nullptr;  ///< a chunk's worth of free blocks, set aside
        ThreadLocalItem* older = nullptr;
    };

    ThreadLocalItem& LocalItem();
    ThreadLocalItem& FindOrEnrolLocalItem();
    void RefillFreeList(ThreadLocalItem& item);
    void SetFreeListAside(ThreadLocalItem& item);
    bool AreAllBlocksAvailable(const ThreadLocalItem* newest) const;
    static detail::BlockList GiveUpChunks(ThreadLocalItem* newest);

    const detail::ChunkSource mSource;
    const u64 mSerial;  ///< unlike an address, never used for another allocator
    tbb::enumerable_thread_specific<ThreadLocalItem> mItems;
    detail::Roster<ThreadLocalItem> mRoster;
    tbb::concurrent_queue<void*> mFullLists;
    std::atomic<bool> mQueueWorks = true;  ///< a queue that has run out of memory is unusable
};

}  // namespace VEK::Objects
