#include "vek/os/Heap.h"

#include <oneapi/tbb/scalable_allocator.h>

#include <cstring>

#include "vek/core/ObjModel.h"
#include "vek/platform/HugePages.h"
#include "vek/platform/PrivateHeap.h"

namespace VEK::OS {
namespace {

using Objects::ObjModel;
using Platform::kHugePageSize;
using Platform::PrivateHeap;

/// From this size on, rounding a block up to whole huge pages adds less than half to it.
constexpr size_t kHugeBlockSize = 2 * kHugePageSize;

PrivateHeap* AsHeap(void* handle) { return static_cast<PrivateHeap*>(handle); }

/// Blocks this large mostly come fresh from the system, and faulting them in by ordinary pages can
/// take many times as long as filling them.
[[gnu::noinline]] void* AllocateHugeBlock(size_t size) {
    if (size > PTRDIFF_MAX) return nullptr;
    const size_t rounded = (size + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    void* block = nullptr;
    if (scalable_posix_memalign(&block, kHugePageSize, rounded) != 0) return nullptr;
    Platform::PreferHugePages(block, rounded);
    return block;
}

}  // namespace

void* NewHeap(HeapCreateFlags, size_t initialSize, size_t maximumSize) {
    PrivateHeap* const heap = PrivateHeap::Create(initialSize, maximumSize);
    if (!heap) ObjModel::Error(L"Create heap failed.");
    return heap;
}

void DeleteHeap(void* heap) {
    if (heap && !PrivateHeap::Destroy(AsHeap(heap))) ObjModel::Error(L"Destroy heap failed.");
}

void* HeapAllocate(void* heap, size_t size) {
    if (heap) return AsHeap(heap)->Allocate(size);
    return size < kHugeBlockSize ? scalable_malloc(size) : AllocateHugeBlock(size);
}

void* HeapReallocate(void* heap, void* block, size_t size) {
    if (heap) {
        void* const moved = AsHeap(heap)->Reallocate(block, size);
        // No room is an answer; a block of another heap is the caller's fault.
        if (!moved && block && !AsHeap(heap)->Holds(block)) {
            ObjModel::Error(L"Reallocate memory from heap failed.");
        }
        return moved;
    }
    // The scalable allocator wraps around on such a size and claims to have grown the block.
    return size <= PTRDIFF_MAX ? scalable_realloc(block, size) : nullptr;
}

void HeapDeallocate(void* heap, void* block) {
    if (!heap) {
        scalable_free(block);
    } else if (!AsHeap(heap)->Free(block)) {
        ObjModel::Error(L"Free memory from heap failed.");
    }
}

void ClearMemory(void* block, size_t size) {
    if (block) std::memset(block, 0, size);
}

}  // namespace VEK::OS
