/*
 * Serves blocks from a locked pool whose chunks come from `malloc` and go back through `free`.
 */
#include "vek/memory/MemoryPool.h"

#include <algorithm>
#include <cstdlib>

namespace VEK::Objects {

MemoryPool::MemoryPool(int blockSize, int blocksPerChunk)
    : mPool(ConstructPool(blockSize, blocksPerChunk)) {}

detail::LockedBlockPool MemoryPool::ConstructPool(int blockSize, int blocksPerChunk) {
    // Negative arguments become 0 before they reach the chunk source.
    return detail::LockedBlockPool(detail::ChunkSource(
        std::max(blockSize, 0), std::max(blocksPerChunk, 0), nullptr,
        [](void*, size_t size) { return std::malloc(size); },
        [](void*, void* chunk) { std::free(chunk); }));
}

void* MemoryPool::Alloc() { return mPool.Allocate(); }

void MemoryPool::Free(void* block) { mPool.Deallocate(block); }

i64 MemoryPool::GetMemoryUsage() const {
    // Whole chunks count, including their free blocks: 3 chunks of 4096 bytes give 12288.
    return static_cast<i64>(mPool.ChunkCount() * mPool.Source().ChunkSize());
}

}  // namespace VEK::Objects
