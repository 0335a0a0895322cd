#pragma once

#include "vek/memory/IMemoryAllocator.h"

namespace VEK::Objects {

/// An allocator of blocks of one size; the size passed to `Allocate` is not looked at. To serve the
/// allocation protocol, its blocks must be 8 bytes larger than the objects.
class VEK_API IFixedBlockAllocator : public IMemoryAllocator {
protected:
    ~IFixedBlockAllocator() override = default;

public:
    using IMemoryAllocator::Allocate;

    virtual size_t BlockSize() const = 0;
    virtual void* Allocate() = 0;

    /// Gives unused memory back to the heap.
    virtual void FreeCrawl() = 0;
};

/// Makes and owns one fixed-block allocator for each block size.
class VEK_API IFixedBlockAllocatorCreator {
protected:
    virtual ~IFixedBlockAllocatorCreator() = default;

public:
    /// The allocator for `blockSize`. Only the first request for a size decides its heap and its
    /// chunks. Null when there is no memory for it.
    virtual IFixedBlockAllocator* CreateFixedBlockAllocator(void* heap, size_t blockSize,
                                                            unsigned blocksPerChunk,
                                                            unsigned reserved) = 0;

    /// Has every allocator give its unused memory back.
    virtual void FreeCrawl() = 0;

    /// Destroys the creator and its allocators.
    virtual void Delete() = 0;
};

}  // namespace VEK::Objects
