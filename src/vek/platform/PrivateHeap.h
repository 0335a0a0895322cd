#pragma once

#include <atomic>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Platform {

/// A heap that owns its blocks and frees what is left of them when it is destroyed. Blocks are
/// aligned as `malloc` aligns them. Any thread may use it.
class VEK_API PrivateHeap {
public:
    /// `maximumSize` bounds the sum of the live blocks' sizes; 0 is no bound. Null when the initial
    /// size is beyond the maximum or beyond the machine's memory.
    static PrivateHeap* Create(size_t initialSize, size_t maximumSize) noexcept;

    /// False when `heap` is not a live heap.
    static bool Destroy(PrivateHeap* heap) noexcept;

    /// Null when there is no room. A size of 0 gives a block of its own.
    void* Allocate(size_t size) noexcept;

    /// Null, with the block untouched, when there is no room or the block is not of this heap.
    void* Reallocate(void* block, size_t size) noexcept;

    /// False when the block is not a live block of this heap. Null is ignored.
    bool Free(void* block) noexcept;

    /// Whether the block is a live block of this heap.
    bool Holds(const void* block) const noexcept;

private:
    /// A live block and the size that it was asked for.
    struct Entry {
        void* block;
        size_t size;
    };

    explicit PrivateHeap(size_t maximumSize) : mRoom(maximumSize) {}
    ~PrivateHeap();

    /// Where the block is, or the free slot where it would go. The table must not be empty.
    size_t SlotOf(const void* block) const;
    /// Makes room in the table for one more block; false when it cannot grow.
    bool ReserveOne();
    /// The table must have room and must not hold the block.
    void Insert(void* block, size_t size);
    void Erase(size_t slot);

    // Blocks are found through a table of their own addresses rather than through a header before
    // each block: a block of someone else's is then never read, wherever it lies. The table is
    // open-addressed, a power of two long, and at most half full, so a block costs no node. It is
    // held briefly, under a lock that spins and then yields.
    mutable std::atomic<bool> mBusy = false;
    Entry* mEntries = nullptr;
    size_t mMask = 0;  // the table's length less one, or 0 while there is none
    size_t mCount = 0;
    size_t mRoom;
    PrivateHeap* mNextLive = nullptr;
};

}  // namespace VEK::Platform
