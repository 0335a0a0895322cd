#pragma once

#include "vek/memory/HeapOperators.h"
#include "vek/memory/IMemoryAllocator.h"

namespace VEK::Objects {

/// The allocator over one heap of the heap manager; `ObjModel::Initialize` makes one the default.
///
/// It has no memory to give while the heap manager has no callbacks. A host that makes one the
/// default before the first start therefore installs callbacks, or calls `HeapManager::Initialize`,
/// beforehand.
class VEK_API GeneralAllocator : public IMemoryAllocator, public HeapOperators {
public:
    /// A null heap selects the heap manager's default road.
    explicit GeneralAllocator(void* heap) : mHeap(heap) {}
    GeneralAllocator(const GeneralAllocator&) = default;
    GeneralAllocator& operator=(const GeneralAllocator&) = default;

    /// Never null: throws `std::bad_alloc` when out-of-memory recovery has failed.
    void* Allocate(size_t size, const char* file, int line) override;
    void* Allocate(size_t size) override;

    void Deallocate(void* block) override;
    size_t Alignment() const override;
    void Delete() override;
    void* Heap() const override { return mHeap; }

protected:
    ~GeneralAllocator() override = default;

private:
    void* mHeap;
};

}  // namespace VEK::Objects
