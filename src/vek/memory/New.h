#pragma once

#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "vek/memory/HeapOperators.h"

namespace VEK::Objects {

namespace detail {

inline constexpr size_t kProtocolAlignment = 8;

/// What a size that overflows becomes: no heap can serve it, yet each can add its own header to it.
inline constexpr size_t kImpossibleSize = std::numeric_limits<std::ptrdiff_t>::max();

template <class T>
concept HasClassOperators = requires {
    T::operator new(sizeof(T));
};

/// The bytes before an array, which hold its count when its elements must be destroyed.
template <class T>
inline constexpr size_t kArrayHeader = std::is_trivially_destructible_v<T> ? 0 : sizeof(size_t);

/// A block for `header` bytes and `count` elements.
template <class T>
void* AllocateElements(size_t count, size_t header = 0) {
    static_assert(alignof(T) <= kProtocolAlignment);
    const bool fits = count <= (kImpossibleSize - header) / sizeof(T);
    return HeapOperators::operator new(fits ? header + count * sizeof(T) : kImpossibleSize);
}

struct BlockDeleter {
    void operator()(void* block) const noexcept { VEKDelete(block); }
};

/// Holds a block until what it is to contain has been constructed.
using PendingBlock = std::unique_ptr<void, BlockDeleter>;

}  // namespace detail

/// Constructs a `T` in a protocol block, or answers null without constructing when there is none.
/// Not for the few classes whose own operators stay outside the protocol.
template <class T, class... Args>
[[nodiscard]] T* New(Args&&... args) {
    detail::PendingBlock block(detail::AllocateElements<T>(1));
    if (!block) return nullptr;
    T* const object = ::new (block.get()) T(std::forward<Args>(args)...);
    static_cast<void>(block.release());
    return object;
}

/// Destroys and frees what `New` made. Null is ignored.
template <class T>
void DeleteObject(T* object) noexcept {
    if constexpr (detail::HasClassOperators<T>) {
        delete object;
    } else if (object) {
        const void* block = object;
        if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<const void*>(object);
        object->~T();
        VEKDelete(const_cast<void*>(block));
    }
}

/// `count` elements in a protocol block, or null. As with `new T[count]`, plain numbers start
/// unset. An array whose elements need no destructor may also be given to `VEKDelete`.
template <class T>
[[nodiscard]] T* NewArray(size_t count) {
    constexpr size_t kHeader = detail::kArrayHeader<T>;
    detail::PendingBlock block(detail::AllocateElements<T>(count, kHeader));
    if (!block) return nullptr;
    if constexpr (kHeader != 0) *static_cast<size_t*>(block.get()) = count;
    T* const elements = reinterpret_cast<T*>(static_cast<char*>(block.get()) + kHeader);
    std::uninitialized_default_construct_n(elements, count);
    static_cast<void>(block.release());
    return elements;
}

/// Destroys and frees what `NewArray` made. Null is ignored.
template <class T>
void DeleteArray(T* elements) noexcept {
    if (!elements) return;
    constexpr size_t kHeader = detail::kArrayHeader<T>;
    void* const block = const_cast<char*>(reinterpret_cast<const char*>(elements)) - kHeader;
    if constexpr (kHeader != 0) std::destroy_n(elements, *static_cast<size_t*>(block));
    VEKDelete(block);
}

struct ObjectDeleter {
    template <class T>
    void operator()(T* object) const noexcept {
        DeleteObject(object);
    }
};

struct ArrayDeleter {
    template <class T>
    void operator()(T* elements) const noexcept {
        DeleteArray(elements);
    }
};

/// The sole owner of what `New` made.
template <class T>
using Owned = std::unique_ptr<T, ObjectDeleter>;

/// The sole owner of what `NewArray` made.
template <class T>
using OwnedArray = std::unique_ptr<T[], ArrayDeleter>;

}  // namespace VEK::Objects
