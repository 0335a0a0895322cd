#pragma once

#include <mutex>
#include <unordered_map>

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
    explicit PrivateHeap(size_t maximumSize) : mRoom(maximumSize) {}
    ~PrivateHeap();

    mutable std::mutex mMutex;
    std::unordered_map<void*, size_t> mBlockSizes;
    size_t mRoom;
    PrivateHeap* mNextLive = nullptr;
};

}  // namespace VEK::Platform
