#include "vek/os/Heap.h"

#include <oneapi/tbb/scalable_allocator.h>

#include <cstring>

#include "vek/core/ObjModel.h"
#include "vek/platform/PrivateHeap.h"

namespace VEK::OS {
namespace {

using Objects::ObjModel;
using Platform::PrivateHeap;

PrivateHeap* AsHeap(void* handle) { return static_cast<PrivateHeap*>(handle); }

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
    return heap ? AsHeap(heap)->Allocate(size) : scalable_malloc(size);
}

void* HeapReallocate(void* heap, void* block, size_t size) {
    // The scalable allocator wraps around on such a size and claims to have grown the block.
    if (size > PTRDIFF_MAX) return nullptr;
    return heap ? AsHeap(heap)->Reallocate(block, size) : scalable_realloc(block, size);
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
