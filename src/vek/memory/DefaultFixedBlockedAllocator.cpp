/*
 * Adapts the allocator interface to a single LockedBlockPool: allocation, release and crawl go
 * straight to it, and the block size, alignment and heap are read from its chunk source.
 */
#include "vek/memory/DefaultFixedBlockedAllocator.h"

namespace VEK::Objects {

// The last parameter is ignored; it is there to fit the call in the creator's Make.
DefaultFixedBlockedAllocator::DefaultFixedBlockedAllocator(void* heap, size_t blockSize,
                                                           unsigned blocksPerChunk, unsigned)
    : mPool({blockSize, blocksPerChunk, heap}) {}

void* DefaultFixedBlockedAllocator::Allocate() { return mPool.Allocate(); }

void DefaultFixedBlockedAllocator::Deallocate(void* block) { mPool.Deallocate(block); }

void DefaultFixedBlockedAllocator::FreeCrawl() { mPool.FreeCrawl(); }

void DefaultFixedBlockedAllocator::Delete() { delete this; }

size_t DefaultFixedBlockedAllocator::BlockSize() const { return mPool.Source().BlockSize(); }

size_t DefaultFixedBlockedAllocator::Alignment() const { return mPool.Source().Alignment(); }

void* DefaultFixedBlockedAllocator::Heap() const { return mPool.Source().Heap(); }

}  // namespace VEK::Objects
