#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Objects {

/// A source of memory for the allocation protocol. It must outlive the blocks that it hands out.
class VEK_API IMemoryAllocator {
protected:
    virtual ~IMemoryAllocator() = default;

public:
    /// At least `size` bytes aligned to `Alignment()`, or null.
    virtual void* Allocate(size_t size, const char* file, int line) = 0;
    virtual void* Allocate(size_t size) = 0;

    /// Takes a block exactly as `Allocate` returned it.
    virtual void Deallocate(void* block) = 0;

    /// A power of two that does not change while any block lives.
    virtual size_t Alignment() const = 0;

    /// Destroys the allocator itself.
    virtual void Delete() = 0;

    /// The handle of the heap that the allocator draws from.
    virtual void* Heap() const = 0;
};

}  // namespace VEK::Objects
