#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK {

/// Wishes for a new heap, handed on to a host's create callback. The built-in heaps need none of
/// them: they are always safe between threads, answer null on failure and hold no code.
enum HeapCreateFlags : unsigned {
    kHeapDefault = 0,
    kHeapNoSerialize = 0x1,
    kHeapGenerateExceptions = 0x4,
    kHeapEnableExecute = 0x40000
};

namespace OS {

/// A private heap of at most `maximumSize` bytes (0: no bound). A failure is reported and is null.
VEK_API void* NewHeap(HeapCreateFlags flags, size_t initialSize, size_t maximumSize);

/// Frees the heap with all its blocks. Null is ignored; any other non-heap is reported.
VEK_API void DeleteHeap(void* heap);

/// In these three a null heap is oneTBB's scalable allocator. No room answers null; giving a
/// private heap a block that is not its own is reported.
VEK_API void* HeapAllocate(void* heap, size_t size);
/// A private heap answers null to a null block, and reports nothing.
VEK_API void* HeapReallocate(void* heap, void* block, size_t size);
VEK_API void HeapDeallocate(void* heap, void* block);

VEK_API void ClearMemory(void* block, size_t size);

}  // namespace OS
}  // namespace VEK
