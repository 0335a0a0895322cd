/*
 * Routes every form of `new` defined here, class or global, through `AllocateFrom`, and every form
 * of `delete` through `VEKDelete`. `AllocateFrom` asks for a header on top of the size and records
 * the allocator in the header's last word. `VEKDelete` reads that word to learn where the memory
 * goes back and how far before the block it starts. Both tell apart the same three cases, null,
 * plain `GeneralAllocator` and any other, so the header used in each must stay the same on both
 * sides.
 */
#include "vek/memory/HeapOperators.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "vek/core/ObjModel.h"
#include "vek/memory/GeneralAllocator.h"
#include "vek/memory/HeapManager.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

constexpr size_t kWordSize = sizeof(IMemoryAllocator*);

/// Nearly every block is a plain `GeneralAllocator`'s, and spares itself the virtual calls.
/// Comparing addresses may overlook one, which then merely takes the longer way.
const GeneralAllocator* AsPlainGeneral(const IMemoryAllocator& allocator) {
    // The test is for the exact type: a class derived from `GeneralAllocator` fails it and so
    // keeps its own overrides.
    const bool isPlain = &typeid(allocator) == &typeid(GeneralAllocator);
    return isPlain ? static_cast<const GeneralAllocator*>(&allocator) : nullptr;
}

/// The smallest multiple of the allocator's alignment that holds the allocator word.
size_t HeaderSize(const IMemoryAllocator& allocator) {
    const size_t alignment = allocator.Alignment();
    // With an 8-byte word, alignment 16 gives (16 + 7) & ~15 = 16, and alignment 4 gives (4 + 7) &
    // ~3 = 8. The mask works only for a power of two.
    return (alignment + kWordSize - 1) & ~(alignment - 1);
}

size_t WithHeader(size_t size, size_t header) {
    // Clamping before the addition keeps a huge size from wrapping round to a small one: with a
    // header of 16, the largest `size_t` ends as exactly `kImpossibleSize`.
    return std::min(size, detail::kImpossibleSize - header) + header;
}

/// Writes the allocator word, bytewise because an allocator may align to less than a pointer.
void* HandOut(void* start, size_t header, IMemoryAllocator* allocator) {
    if (!start) return nullptr;
    char* const block = static_cast<char*>(start) + header;
    // The word goes directly before the block, not at the header's start, since `VEKDelete` must
    // read it before it can know the header's size.
    std::memcpy(block - kWordSize, &allocator, kWordSize);
    return block;
}

/// `position` is either nothing, or the caller's file and line.
template <class... Position>
void* AllocateFrom(IMemoryAllocator* allocator, size_t size, Position... position) {
    // The null recorded here is what later sends the block to `std::free`.
    if (!allocator) return HandOut(std::malloc(WithHeader(size, kWordSize)), kWordSize, nullptr);
    if (const GeneralAllocator* const general = AsPlainGeneral(*allocator)) [[likely]] {
        // The qualified name makes this a direct call, which the exact type allows. `position` is
        // dropped on this path.
        void* const heap = general->GeneralAllocator::Heap();
        return HandOut(HeapManager::SafeAllocate(heap, WithHeader(size, kWordSize)), kWordSize,
                       allocator);
    }
    const size_t header = HeaderSize(*allocator);
    return HandOut(allocator->Allocate(WithHeader(size, header), position...), header, allocator);
}

}  // namespace

void VEKDelete(void* block) noexcept {
    if (!block) return;
    char* const bytes = static_cast<char*>(block);
    IMemoryAllocator* allocator = nullptr;
    std::memcpy(&allocator, bytes - kWordSize, kWordSize);
    if (!allocator) {
        std::free(bytes - kWordSize);
    } else if (const GeneralAllocator* const general = AsPlainGeneral(*allocator)) [[likely]] {
        HeapManager::Deallocate(general->GeneralAllocator::Heap(), bytes - kWordSize);
    } else {
        // The header is computed anew, so the allocator must still report the alignment it had
        // when the block was made.
        allocator->Deallocate(bytes - HeaderSize(*allocator));
    }
}

void* HeapOperators::operator new(size_t size) {
    return AllocateFrom(ObjModel::DefaultAllocator(), size);
}

void* HeapOperators::operator new[](size_t size) {
    return AllocateFrom(ObjModel::DefaultAllocator(), size);
}

void* HeapOperators::operator new(size_t size, const char* file, int line) {
    return AllocateFrom(ObjModel::DefaultAllocator(), size, file, line);
}

void* HeapOperators::operator new[](size_t size, const char* file, int line) {
    return AllocateFrom(ObjModel::DefaultAllocator(), size, file, line);
}

void* HeapOperators::operator new(size_t size, IMemoryAllocator& allocator) {
    return AllocateFrom(&allocator, size);
}

void* HeapOperators::operator new[](size_t size, IMemoryAllocator& allocator) {
    return AllocateFrom(&allocator, size);
}

void HeapOperators::operator delete(void* block) noexcept { VEKDelete(block); }
void HeapOperators::operator delete[](void* block) noexcept { VEKDelete(block); }
// The forms with extra arguments run when a constructor throws after the matching `new`. They
// ignore those arguments because the block itself names its allocator.
void HeapOperators::operator delete(void* block, const char*, int) noexcept { VEKDelete(block); }
void HeapOperators::operator delete[](void* block, const char*, int) noexcept { VEKDelete(block); }
void HeapOperators::operator delete(void* block, IMemoryAllocator&) noexcept { VEKDelete(block); }
void HeapOperators::operator delete[](void* block, IMemoryAllocator&) noexcept { VEKDelete(block); }

}  // namespace VEK::Objects

using VEK::Objects::AllocateFrom;
using VEK::Objects::IMemoryAllocator;
using VEK::Objects::VEKDelete;

void* operator new(std::size_t size, IMemoryAllocator* allocator) {
    return AllocateFrom(allocator, size);
}

void* operator new[](std::size_t size, IMemoryAllocator* allocator) {
    return AllocateFrom(allocator, size);
}

void* operator new(std::size_t size, IMemoryAllocator* allocator, const char* file, int line) {
    return AllocateFrom(allocator, size, file, line);
}

void* operator new[](std::size_t size, IMemoryAllocator* allocator, const char* file, int line) {
    return AllocateFrom(allocator, size, file, line);
}

void operator delete(void* block, IMemoryAllocator*) noexcept { VEKDelete(block); }
void operator delete[](void* block, IMemoryAllocator*) noexcept { VEKDelete(block); }
void operator delete(void* block, IMemoryAllocator*, const char*, int) noexcept {
    VEKDelete(block);
}
void operator delete[](void* block, IMemoryAllocator*, const char*, int) noexcept {
    VEKDelete(block);
}
