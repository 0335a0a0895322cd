#pragma once

#include "vek/memory/BlockPool.h"
#include "vek/memory/HeapOperators.h"
#include "vek/memory/IFixedBlockAllocator.h"

namespace VEK::Objects {

/// A fixed-block allocator behind one spin lock, with chunks from the heap manager.
///
/// A copy is an empty allocator of the same shape, and assignment changes nothing.
class VEK_API DefaultFixedBlockedAllocator : public IFixedBlockAllocator, public HeapOperators {
public:
    /// A block has at least 8 bytes, and a chunk at least one block.
    DefaultFixedBlockedAllocator(void* heap, size_t blockSize, unsigned blocksPerChunk,
                                 unsigned reserved);

    /// Throws `std::bad_alloc` when a chunk is needed and out-of-memory recovery has failed.
    void* Allocate(size_t, const char*, int) override { return Allocate(); }
    void* Allocate(size_t) override { return Allocate(); }
    void* Allocate() override;

    /// Null is ignored.
    void Deallocate(void* block) override;

    /// Frees every chunk when no block is in use, and otherwise nothing.
    void FreeCrawl() override;

    /// Frees every chunk, whether or not blocks are in use.
    void Delete() override;

    size_t BlockSize() const override;
    size_t Alignment() const override;
    void* Heap() const override;

protected:
    ~DefaultFixedBlockedAllocator() override = default;

private:
    detail::LockedBlockPool mPool;
};

}  // namespace VEK::Objects
