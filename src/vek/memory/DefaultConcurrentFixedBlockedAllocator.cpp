#include "vek/memory/DefaultConcurrentFixedBlockedAllocator.h"

#include <mutex>
#include <new>
#include <utility>

namespace VEK::Objects {
namespace {

using Allocator = DefaultConcurrentFixedBlockedAllocator;
using ItemLock = std::lock_guard<tbb::spin_mutex>;

u64 NextSerial() {
    static std::atomic<u64> last = 0;
    return ++last;
}

}  // namespace

Allocator::DefaultConcurrentFixedBlockedAllocator(void* heap, size_t blockSize,
                                                  unsigned blocksPerChunk, unsigned)
    : mSource(blockSize, blocksPerChunk, heap), mSerial(NextSerial()) {}

Allocator::DefaultConcurrentFixedBlockedAllocator(const Allocator& other)
    : IFixedBlockAllocator(), HeapOperators(), mSource(other.mSource), mSerial(NextSerial()) {}

Allocator::~DefaultConcurrentFixedBlockedAllocator() {
    mSource.Free(GiveUpChunks(mRoster.Newest()));
}

inline Allocator::ThreadLocalItem& Allocator::LocalItem() {
    // Looking the thread up costs more than an allocation, so each thread remembers its items.
    struct Remembered {
        u64 serial;
        ThreadLocalItem* item;
    };
    constexpr size_t kSlots = 16;
    thread_local Remembered slots[kSlots] = {};

    Remembered& slot = slots[mSerial % kSlots];
    if (slot.serial != mSerial) [[unlikely]]
        slot = {mSerial, &FindOrEnrolLocalItem()};
    return *slot.item;
}

[[gnu::noinline]] Allocator::ThreadLocalItem& Allocator::FindOrEnrolLocalItem() {
    bool exists = false;
    ThreadLocalItem& item = mItems.local(exists);
    if (!exists) mRoster.Enrol(item);
    return item;
}

void* Allocator::Allocate() {
    ThreadLocalItem& item = LocalItem();
    {
        const ItemLock lock(item.inUse);
        if (!item.pool.FreeList().first) RefillFreeList(item);
        if (void* const block = item.pool.Take(mSource)) return block;
    }
    return item.pool.Grow(mSource, item.inUse);
}

void Allocator::Deallocate(void* block) {
    if (!block) return;
    try {
        ThreadLocalItem& item = LocalItem();
        const ItemLock lock(item.inUse);
        if (item.pool.FreeList().count == mSource.BlocksPerChunk()) SetFreeListAside(item);
        item.pool.FreeList().Push(block);
    } catch (const std::bad_alloc&) {
        // With no memory for this thread's item, the block rests until its chunk is freed.
    }
}

[[gnu::noinline]] void Allocator::RefillFreeList(ThreadLocalItem& item) {
    void* list = std::exchange(item.fullList, nullptr);
    if (list || (mQueueWorks && mFullLists.try_pop(list))) {
        item.pool.FreeList() = {list, mSource.BlocksPerChunk()};
    }
}

/// Without a working queue the thread keeps its blocks, and its free list goes on growing.
[[gnu::noinline]] void Allocator::SetFreeListAside(ThreadLocalItem& item) {
    if (!mQueueWorks) return;
    try {
        if (item.fullList) mFullLists.push(item.fullList);
        item.fullList = std::exchange(item.pool.FreeList(), {}).first;
    } catch (const std::bad_alloc&) {
        mQueueWorks = false;
    }
}

// The crawl stops every thread by taking its item's lock. If the roster has not grown by then, all
// blocks that the items hold come from the items' chunks, and the count can be trusted. When it
// adds up, no block is with a caller, in a full list or in the queue, so a thread that enrols later
// has no way to reach one.
void Allocator::FreeCrawl() {
    ThreadLocalItem* const newest = mRoster.Newest();
    ThreadLocalItem* busy = newest;
    while (busy && busy->inUse.try_lock()) busy = busy->older;

    detail::BlockList chunks;
    if (!busy && mRoster.Newest() == newest && AreAllBlocksAvailable(newest)) {
        chunks = GiveUpChunks(newest);
    }
    for (ThreadLocalItem* item = newest; item != busy; item = item->older) item->inUse.unlock();
    mSource.Free(chunks);
}

bool Allocator::AreAllBlocksAvailable(const ThreadLocalItem* newest) const {
    size_t available = 0;
    size_t chunks = 0;
    for (const ThreadLocalItem* item = newest; item; item = item->older) {
        available += item->pool.AvailableBlocks();
        chunks += item->pool.ChunkCount();
    }
    return available == chunks * mSource.BlocksPerChunk();
}

detail::BlockList Allocator::GiveUpChunks(ThreadLocalItem* newest) {
    detail::BlockList chunks;
    for (ThreadLocalItem* item = newest; item; item = item->older) item->pool.GiveUpChunks(chunks);
    return chunks;
}

void Allocator::Delete() { delete this; }

size_t Allocator::BlockSize() const { return mSource.BlockSize(); }

size_t Allocator::Alignment() const { return mSource.Alignment(); }

void* Allocator::Heap() const { return mSource.Heap(); }

}  // namespace VEK::Objects
