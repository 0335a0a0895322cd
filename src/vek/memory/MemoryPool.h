#pragma once

#include "vek/memory/BlockPool.h"
#include "vek/memory/HeapOperators.h"

namespace VEK::Objects {

/// A thread-safe pool of blocks of one size over `malloc`; it needs no `ObjModel::Initialize`.
///
/// The destructor frees every chunk, whether or not blocks are in use. A copy is an empty pool of
/// the same shape, and assignment changes nothing.
class VEK_API MemoryPool : public HeapOperators {
public:
    /// A block has at least 8 bytes, and a chunk at least one block.
    MemoryPool(int blockSize, int blocksPerChunk);

    /// Null when `malloc` fails.
    void* Alloc();

    /// Null is ignored.
    void Free(void* block);

    /// The bytes of the pool's chunks.
    i64 GetMemoryUsage() const;

protected:
    static detail::LockedBlockPool ConstructPool(int blockSize, int blocksPerChunk);

private:
    detail::LockedBlockPool mPool;
};

}  // namespace VEK::Objects
