/*
 * Passes each request to the heap manager together with the stored heap; allocation takes the
 * SafeAllocate road, so a failure starts recovery instead of returning null.
 */
#include "vek/memory/GeneralAllocator.h"

#include "vek/memory/HeapManager.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

void* GeneralAllocator::Allocate(size_t size, const char*, int) { return Allocate(size); }

void* GeneralAllocator::Allocate(size_t size) { return HeapManager::SafeAllocate(mHeap, size); }

void GeneralAllocator::Deallocate(void* block) { HeapManager::Deallocate(mHeap, block); }

size_t GeneralAllocator::Alignment() const { return detail::kProtocolAlignment; }

void GeneralAllocator::Delete() { delete this; }

}  // namespace VEK::Objects
