#include "vek/memory/DefaultConcurrentFixedBlockedAllocator.h"

#include <new>
#include <utility>

namespace VEK::Objects {
namespace {

using Allocator = DefaultConcurrentFixedBlockedAllocator;
using Visit = detail::CrawlGate::Visit;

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
    if (slot.serial != mSerial) [[unlikely]] {
        slot = {mSerial, &FindOrEnrolLocalItem()};
    }
    return *slot.item;  // NOLINT(clang-analyzer-core.uninitialized.UndefReturn): no serial is 0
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
        const Visit visit(mGate, item.inUse);
        if (item.pool.FreeList().first) [[likely]] {
            return item.pool.FreeList().Pop();
        }
    }
    return RefillAndAllocate(item);
}

[[gnu::noinline]] void* Allocator::RefillAndAllocate(ThreadLocalItem& item) {
    {
        const Visit visit(mGate, item.inUse);
        RefillFreeList(item);
        if (void* const block = item.pool.Take(mSource)) return block;
    }
    return item.pool.Grow(mSource, [&] { return Visit(mGate, item.inUse); });
}

void Allocator::Deallocate(void* block) {
    if (!block) return;
    try {
        ThreadLocalItem& item = LocalItem();
        const Visit visit(mGate, item.inUse);
        if (item.pool.FreeList().count == mSource.BlocksPerChunk()) SetFreeListAside(item);
        item.pool.FreeList().Push(block);
    } catch (const std::bad_alloc&) {
        // With no memory for this thread's item, the block rests until its chunk is freed.
    }
}

/// Another thread's blocks cost a cache miss each, so they come last, just before a new chunk.
void Allocator::RefillFreeList(ThreadLocalItem& item) {
    void* list = std::exchange(item.fullList, nullptr);
    if (!list) list = item.surplus.Pop();
    if (!list && item.pool.AvailableBlocks() == 0) list = TakeFromAnyThread();
    if (list) item.pool.FreeList() = {list, mSource.BlocksPerChunk()};
}

void* Allocator::TakeFromAnyThread() const {
    for (ThreadLocalItem* item = mRoster.Newest(); item; item = item->older) {
        if (void* const list = item->surplus.Pop()) return list;
    }
    return nullptr;
}

/// Without a working queue the thread keeps its blocks, and its free list goes on growing.
[[gnu::noinline]] void Allocator::SetFreeListAside(ThreadLocalItem& item) {
    if (item.fullList && !item.surplus.Push(item.fullList)) return;
    item.fullList = std::exchange(item.pool.FreeList(), {}).first;
}

bool Allocator::Surplus::Push(void* list) {
    try {
        if (mWorks) mLists.push(list);
    } catch (const std::bad_alloc&) {
        mWorks = false;
    }
    return mWorks;
}

void* Allocator::Surplus::Pop() {
    void* list = nullptr;
    return mWorks && mLists.try_pop(list) ? list : nullptr;
}

void Allocator::FreeCrawl() {
    if (!mGate.TryClose()) return;
    // A thread enrols before its first visit, so one that is missing here has no blocks yet.
    ThreadLocalItem* const newest = mRoster.Newest();
    const detail::BlockList chunks = IsIdle(newest) ? GiveUpChunks(newest) : detail::BlockList();
    mGate.Open();
    mSource.Free(chunks);
}

/// When the count adds up, no block is with a caller, in a full list or in a queue.
bool Allocator::IsIdle(const ThreadLocalItem* newest) const {
    size_t available = 0;
    size_t chunks = 0;
    for (const ThreadLocalItem* item = newest; item; item = item->older) {
        if (item->inUse) return false;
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
