#pragma once

#include <cstring>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"
#include "vek/threads/SpinMutex.h"

// What the fixed-block allocators and the memory pool are made of.
namespace VEK::Objects::detail {

/// A stack of blocks, or of chunks, linked through their first bytes. The links are copied
/// bytewise, because blocks of an odd size lie at odd addresses.
struct BlockList {
    static constexpr size_t kLinkSize = sizeof(void*);

    void Push(void* block) {
        std::memcpy(block, &first, kLinkSize);
        first = block;
        ++count;
    }

    /// The list must not be empty.
    void* Pop() {
        void* const block = first;
        std::memcpy(&first, block, kLinkSize);
        --count;
        return block;
    }

    void* first = nullptr;
    size_t count = 0;
};

/// Where a pool's chunks come from, and their shape: a link, then the blocks without a gap.
class ChunkSource {
public:
    using AllocateFunction = void* (*)(void* heap, size_t size);
    using FreeFunction = void (*)(void* heap, void* chunk);

    /// A block has at least the size of a link, and a chunk at least one block.
    ChunkSource(size_t blockSize, size_t blocksPerChunk, void* heap, AllocateFunction allocate,
                FreeFunction free);

    /// Chunks from the heap manager, with out-of-memory recovery.
    ChunkSource(size_t blockSize, size_t blocksPerChunk, void* heap);

    size_t BlockSize() const { return mBlockSize; }
    size_t BlocksPerChunk() const { return mBlocksPerChunk; }
    void* Heap() const { return mHeap; }
    size_t Alignment() const;
    size_t ChunkSize() const;

    void* NewChunk() const { return mAllocate(mHeap, ChunkSize()); }
    void Free(BlockList chunks) const;

private:
    size_t mBlockSize;
    size_t mBlocksPerChunk;
    void* mHeap;
    AllocateFunction mAllocate;
    FreeFunction mFree;
};

/// Chunks, the part of the newest that is not yet cut into blocks, and a free list. Its user locks.
class BlockPool {
public:
    /// The block freed last, or else the next one from the end of the chunk, or else null.
    void* Take(const ChunkSource& source) {
        if (mFreeList.first) return mFreeList.Pop();
        return mUncut != 0 ? Cut(source) : nullptr;
    }

    /// A block for a caller whom `Take` has answered null. The guard that `lock()` makes is not
    /// held while the heap is asked, since out-of-memory recovery comes back to the pool.
    void* Grow(const ChunkSource& source, auto lock) {
        void* const chunk = source.NewChunk();
        if (!chunk) return nullptr;
        BlockList surplus;
        void* block = nullptr;
        {
            const auto guard = lock();
            if (mUncut == 0) {
                mChunks.Push(chunk);
                mUncut = source.BlocksPerChunk();
            } else {
                surplus.Push(chunk);  // another caller has brought one meanwhile
            }
            block = Cut(source);
        }
        source.Free(surplus);
        return block;
    }

    BlockList& FreeList() { return mFreeList; }
    size_t ChunkCount() const { return mChunks.count; }

    /// The blocks that `Take` can hand out.
    size_t AvailableBlocks() const { return mUncut + mFreeList.count; }

    /// Moves every chunk to `chunks`, and so empties the pool.
    void GiveUpChunks(BlockList& chunks);

private:
    void* Cut(const ChunkSource& source) {
        char* const start = static_cast<char*>(mChunks.first) + BlockList::kLinkSize;
        return start + --mUncut * source.BlockSize();
    }

    BlockList mFreeList;
    BlockList mChunks;
    size_t mUncut = 0;
};

/// A pool behind a spin lock. Chunks are never shared: a copy starts empty, with its source's
/// shape, and assignment changes nothing.
class VEK_API LockedBlockPool {
public:
    explicit LockedBlockPool(const ChunkSource& source) : mSource(source) {}
    LockedBlockPool(const LockedBlockPool& other) : mSource(other.mSource) {}
    LockedBlockPool& operator=(const LockedBlockPool&) { return *this; }

    /// Frees every chunk, whether or not blocks are in use.
    ~LockedBlockPool();

    void* Allocate();
    void Deallocate(void* block);

    /// Frees every chunk when no block is in use.
    void FreeCrawl();

    const ChunkSource& Source() const { return mSource; }
    size_t ChunkCount() const;

private:
    const ChunkSource mSource;
    BlockPool mPool;
    mutable Threads::SpinMutex mMutex;
};

}  // namespace VEK::Objects::detail
