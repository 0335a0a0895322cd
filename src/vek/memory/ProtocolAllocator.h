#pragma once

#include <new>

#include "vek/memory/New.h"

namespace VEK::Objects {

/// Lets a standard container take its memory through the allocation protocol. A container cannot
/// be told null, so here every failure is `std::bad_alloc`.
template <class T>
struct ProtocolAllocator {
    using value_type = T;

    ProtocolAllocator() = default;
    template <class Other>
    ProtocolAllocator(const ProtocolAllocator<Other>&) noexcept {}

    [[nodiscard]] T* allocate(size_t count) {
        if (void* const block = detail::AllocateElements<T>(count)) return static_cast<T*>(block);
        throw std::bad_alloc();
    }

    void deallocate(T* elements, size_t) noexcept { VEKDelete(elements); }

    friend bool operator==(const ProtocolAllocator&, const ProtocolAllocator&) { return true; }
};

}  // namespace VEK::Objects
