#pragma once

#include <oneapi/tbb/concurrent_queue.h>
#include <oneapi/tbb/enumerable_thread_specific.h>

#include <atomic>
#include <memory>

#include "vek/memory/BlockPool.h"
#include "vek/memory/CrawlGate.h"
#include "vek/memory/HeapOperators.h"
#include "vek/memory/IFixedBlockAllocator.h"
#include "vek/memory/Roster.h"

namespace VEK::Objects {

/// A fixed-block allocator whose threads take no lock: each has a pool of its own, and freed
/// blocks pass between them a chunk's worth at a time.
///
/// A thread keeps up to two chunks' worth of the blocks that it frees, and queues the rest for
/// whoever runs out. Each takes back its own first, so threads stay out of each other's caches.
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
    /// Full lists that one thread has given up, and that any thread may take.
    class Surplus {
    public:
        /// False when there is no memory to queue the list.
        bool Push(void* list);
        /// Null when there is none.
        void* Pop();

    private:
        tbb::concurrent_queue<void*, std::allocator<void*>> mLists;
        std::atomic<bool> mWorks = true;  ///< a queue that has run out of memory is unusable
    };

    /// One thread's part of the allocator, on cache lines of its own.
    struct alignas(128) ThreadLocalItem {
        std::atomic<bool> inUse = false;
        detail::BlockPool pool;
        void* fullList = nullptr;  ///< a chunk's worth of free blocks, set aside
        Surplus surplus;
        ThreadLocalItem* older = nullptr;
    };

    ThreadLocalItem& LocalItem();
    ThreadLocalItem& FindOrEnrolLocalItem();
    void* RefillAndAllocate(ThreadLocalItem& item);
    void RefillFreeList(ThreadLocalItem& item);
    void* TakeFromAnyThread() const;
    static void SetFreeListAside(ThreadLocalItem& item);
    bool IsIdle(const ThreadLocalItem* newest) const;
    static detail::BlockList GiveUpChunks(ThreadLocalItem* newest);

    const detail::ChunkSource mSource;
    const u64 mSerial;  ///< unlike an address, never used for another allocator
    detail::CrawlGate mGate;
    detail::Roster<ThreadLocalItem> mRoster;

    // The items and their queues stay outside the protocol. They need more than its alignment, and
    // recovery inside a push, which may free further blocks, would wait for that very push. Unlike
    // oneTBB's own allocator, the standard one is open to sanitizers.
    tbb::enumerable_thread_specific<ThreadLocalItem, std::allocator<ThreadLocalItem>> mItems;
};

}  // namespace VEK::Objects
