#include "vek/memory/BlockPool.h"

#include <algorithm>

#include "vek/memory/HeapManager.h"
#include "vek/memory/New.h"
#include "vek/threads/SpinLock.h"

namespace VEK::Objects::detail {

ChunkSource::ChunkSource(size_t blockSize, size_t blocksPerChunk, void* heap,
                         AllocateFunction allocate, FreeFunction free)
    : mBlockSize(std::max(blockSize, BlockList::kLinkSize)),
      mBlocksPerChunk(std::max<size_t>(blocksPerChunk, 1)),
      mHeap(heap),
      mAllocate(allocate),
      mFree(free) {}

ChunkSource::ChunkSource(size_t blockSize, size_t blocksPerChunk, void* heap)
    : ChunkSource(blockSize, blocksPerChunk, heap, HeapManager::SafeAllocate,
                  HeapManager::Deallocate) {}

size_t ChunkSource::Alignment() const {
    const size_t lowestBit = mBlockSize & -mBlockSize;
    return std::clamp<size_t>(lowestBit, 4, 8);
}

size_t ChunkSource::ChunkSize() const {
    const bool fits = mBlockSize <= (kImpossibleSize - BlockList::kLinkSize) / mBlocksPerChunk;
    return fits ? BlockList::kLinkSize + mBlocksPerChunk * mBlockSize : kImpossibleSize;
}

void ChunkSource::Free(BlockList chunks) const {
    while (chunks.first) mFree(mHeap, chunks.Pop());
}

void BlockPool::GiveUpChunks(BlockList& chunks) {
    while (mChunks.first) chunks.Push(mChunks.Pop());
    *this = {};
}

LockedBlockPool::~LockedBlockPool() {
    BlockList chunks;
    mPool.GiveUpChunks(chunks);
    mSource.Free(chunks);
}

void* LockedBlockPool::Allocate() {
    {
        const Threads::SpinLock lock(mMutex);
        if (void* const block = mPool.Take(mSource)) return block;
    }
    return mPool.Grow(mSource, [this] { return Threads::SpinLock(mMutex); });
}

void LockedBlockPool::Deallocate(void* block) {
    if (!block) return;
    const Threads::SpinLock lock(mMutex);
    mPool.FreeList().Push(block);
}

void LockedBlockPool::FreeCrawl() {
    BlockList chunks;
    {
        const Threads::SpinLock lock(mMutex);
        if (mPool.AvailableBlocks() == mPool.ChunkCount() * mSource.BlocksPerChunk()) {
            mPool.GiveUpChunks(chunks);
        }
    }
    mSource.Free(chunks);
}

size_t LockedBlockPool::ChunkCount() const {
    const Threads::SpinLock lock(mMutex);
    return mPool.ChunkCount();
}

}  // namespace VEK::Objects::detail
