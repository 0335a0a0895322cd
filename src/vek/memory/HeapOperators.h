#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Objects {

class IMemoryAllocator;

/// The class operators of the allocation protocol.
///
/// Every block carries, in the word before it, the allocator that made it (null for `malloc`), so
/// any delete form and `VEKDelete` give it back to the right one. Blocks are aligned to 8. An
/// allocation answers null when its allocator does, and lets `std::bad_alloc` pass.
class VEK_API HeapOperators {
public:
    /// From `ObjModel::DefaultAllocator()`, or from `malloc` while there is none.
    static void* operator new(size_t size);
    static void* operator new[](size_t size);
    static void* operator new(size_t size, const char* file, int line);
    static void* operator new[](size_t size, const char* file, int line);
    static void* operator new(size_t size, IMemoryAllocator& allocator);
    static void* operator new[](size_t size, IMemoryAllocator& allocator);
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void* operator new[](size_t, void* place) noexcept { return place; }

    static void operator delete(void* block) noexcept;
    static void operator delete[](void* block) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;
    static void operator delete[](void* block, const char* file, int line) noexcept;
    static void operator delete(void* block, IMemoryAllocator& allocator) noexcept;
    static void operator delete[](void* block, IMemoryAllocator& allocator) noexcept;
    static void operator delete(void*, void*) noexcept {}
    static void operator delete[](void*, void*) noexcept {}

protected:
    HeapOperators() = default;
};

/// Gives back the memory of any block of the protocol; no destructor runs. Null is ignored.
VEK_API void VEKDelete(void* block) noexcept;

}  // namespace VEK::Objects

/// Protocol blocks from a chosen allocator. Null selects `malloc`, not the default allocator.
VEK_API void* operator new(std::size_t size, VEK::Objects::IMemoryAllocator* allocator);
VEK_API void* operator new[](std::size_t size, VEK::Objects::IMemoryAllocator* allocator);
VEK_API void* operator new(std::size_t size, VEK::Objects::IMemoryAllocator* allocator,
                           const char* file, int line);
VEK_API void* operator new[](std::size_t size, VEK::Objects::IMemoryAllocator* allocator,
                             const char* file, int line);

VEK_API void operator delete(void* block, VEK::Objects::IMemoryAllocator*) noexcept;
VEK_API void operator delete[](void* block, VEK::Objects::IMemoryAllocator*) noexcept;
VEK_API void operator delete(void* block, VEK::Objects::IMemoryAllocator*, const char* file,
                             int line) noexcept;
VEK_API void operator delete[](void* block, VEK::Objects::IMemoryAllocator*, const char* file,
                               int line) noexcept;
