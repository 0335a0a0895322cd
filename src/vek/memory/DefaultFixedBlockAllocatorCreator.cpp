/*
 * Hands out one allocator for each block size, made on the first request and shared by later ones.
 * A request searches a concurrent hash map, makes an allocator while it holds no map lock, and
 * then offers it for insertion. Threads that race may each make one, but the first to insert wins
 * and the others' are deleted. A roster links the filled entries, so a crawl walks them without
 * touching the map.
 */
#include "vek/memory/DefaultFixedBlockAllocatorCreator.h"

#include <oneapi/tbb/concurrent_hash_map.h>

#include <memory>
#include <utility>

#include "vek/memory/DefaultConcurrentFixedBlockedAllocator.h"
#include "vek/memory/DefaultFixedBlockedAllocator.h"
#include "vek/memory/Roster.h"

namespace VEK::Objects {
namespace {

template <class Allocator>
IFixedBlockAllocator* Make(void* heap, size_t blockSize, unsigned blocksPerChunk,
                           unsigned reserved) {
    return New<Allocator>(heap, blockSize, blocksPerChunk, reserved);
}

// The allocators have protected destructors, so ownership ends through their own Delete.
struct AllocatorDeleter {
    void operator()(IFixedBlockAllocator* allocator) const { allocator->Delete(); }
};

using OwnedAllocator = std::unique_ptr<IFixedBlockAllocator, AllocatorDeleter>;

}  // namespace

namespace detail {

struct FixedBlockAllocatorCreator::Table {
    struct Entry {
        OwnedAllocator allocator;
        Entry* older = nullptr;
    };
    /// Outside the protocol, because it allocates under locks that recovery might come to need.
    using Map = tbb::concurrent_hash_map<size_t, Entry, tbb::tbb_hash_compare<size_t>,
                                         std::allocator<std::pair<const size_t, Entry>>>;

    // The read lock ends on return, but the pointer stays good as long as the table, because
    // entries are never erased.
    IFixedBlockAllocator* Find(size_t blockSize) const {
        Map::const_accessor found;
        return bySize.find(found, blockSize) ? found->second.allocator.get() : nullptr;
    }

    /// Takes `allocator` unless another thread's has come first, and answers the one that stays.
    IFixedBlockAllocator* Insert(size_t blockSize, OwnedAllocator& allocator) {
        Map::accessor slot;
        // The accessor holds the entry's write lock whether insert made the entry or found it, so
        // of two threads with the same size only the first sees it empty.
        bySize.insert(slot, blockSize);
        Entry& entry = slot->second;
        if (!entry.allocator) {
            entry.allocator = std::move(allocator);
            // Enrolled only once the allocator is set, because a crawl dereferences it without a
            // null check.
            roster.Enrol(entry);
        }
        return entry.allocator.get();
    }

    Map bySize;
    Roster<Entry> roster;
};

FixedBlockAllocatorCreator::FixedBlockAllocatorCreator(MakeAllocator make)
    : mMake(make), mTable(New<Table>()) {}

FixedBlockAllocatorCreator::FixedBlockAllocatorCreator(const FixedBlockAllocatorCreator& other)
    : FixedBlockAllocatorCreator(other.mMake) {}

FixedBlockAllocatorCreator::~FixedBlockAllocatorCreator() = default;

IFixedBlockAllocator* FixedBlockAllocatorCreator::CreateFixedBlockAllocator(void* heap,
                                                                            size_t blockSize,
                                                                            unsigned blocksPerChunk,
                                                                            unsigned reserved) {
    if (!mTable) return nullptr;
    // The block size alone is the key: a second request for 64 bytes gets the first one's
    // allocator, whatever heap or chunk size it names.
    if (IFixedBlockAllocator* const existing = mTable->Find(blockSize)) return existing;
    OwnedAllocator made(mMake(heap, blockSize, blocksPerChunk, reserved));
    // After a lost race `made` still owns the spare allocator and deletes it on return.
    return made ? mTable->Insert(blockSize, made) : nullptr;
}

void FixedBlockAllocatorCreator::FreeCrawl() {
    if (!mTable) return;
    for (const Table::Entry* entry = mTable->roster.Newest(); entry; entry = entry->older) {
        entry->allocator->FreeCrawl();
    }
}

void FixedBlockAllocatorCreator::Delete() { delete this; }

}  // namespace detail

DefaultFixedBlockAllocatorCreator::DefaultFixedBlockAllocatorCreator()
    : FixedBlockAllocatorCreator(Make<DefaultFixedBlockedAllocator>) {}

DefaultConcurrentFixedBlockAllocatorCreator::DefaultConcurrentFixedBlockAllocatorCreator()
    : FixedBlockAllocatorCreator(Make<DefaultConcurrentFixedBlockedAllocator>) {}

}  // namespace VEK::Objects
