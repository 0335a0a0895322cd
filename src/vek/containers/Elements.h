#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "vek/platform/Export.h"

// How the container templates address, compare, move and reset their elements.

namespace VEK {

template <class T>
struct vec2;
template <class T>
struct vec3;
template <class T>
struct vec4;

}  // namespace VEK

namespace VEK::Objects::detail {

/// Whether 0 <= index < limit, in one compare. `limit` is never negative.
constexpr bool IsBelow(int index, int limit) {
    return static_cast<unsigned>(index) < static_cast<unsigned>(limit);
}

/// The index of `address` among `count` elements, or -1 when it points elsewhere. A container that
/// is handed its own element finds it again by this index after it has grown.
template <class T>
int IndexOfAddress(const T* address, const T* elements, int count) {
    const std::less<const T*> precedes;
    const bool isAmong = !precedes(address, elements) && precedes(address, elements + count);
    return isAmong ? static_cast<int>(address - elements) : -1;
}

/// Numbers, pointers, vectors and structures without a constructor: a slot that is given up keeps
/// what it held.
template <class T>
inline constexpr bool kIsPlain = std::is_trivial_v<T>;
template <class T>
inline constexpr bool kIsPlain<vec2<T>> = true;
template <class T>
inline constexpr bool kIsPlain<vec3<T>> = true;
template <class T>
inline constexpr bool kIsPlain<vec4<T>> = true;

/// Replaces an element by a new one. Assignment would not do: it may copy only part of an object.
template <class T>
void Reset(T& element) {
    std::destroy_at(std::addressof(element));
    ::new (static_cast<void*>(std::addressof(element))) T();
}

/// Moves an element to another slot. A type whose assignment allocates offers a `RelocateElement`
/// that does not, so that a list never loses an element while it grows or shifts.
template <class T>
void Relocate(T& from, T& to) {
    if constexpr (requires { RelocateElement(from, to); }) {
        RelocateElement(from, to);
    } else {
        to = std::move(from);
    }
}

/// Whether a type has a `RelocateElement`: its assignment allocates, so a list copies a value
/// aside and moves the whole copy into its slot.
template <class T>
concept CopiedAside = requires(T& from, T& to) {
    RelocateElement(from, to);
};

/// Whether `copy` holds all of `source`. A value string without memory for its text is invalid,
/// while a copy of an invalid one is as whole as it can be.
template <class T>
bool IsWholeCopy(const T& copy, const T& source) {
    if constexpr (requires { source.IsOK(); }) {
        return copy.IsOK() || !source.IsOK();
    } else {
        return true;
    }
}

/// The same for `count` elements. The two ranges may overlap, but do not start at the same slot.
template <class T>
void Relocate(T* from, int count, T* to) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        if (count > 0) std::memmove(to, from, count * sizeof(T));
    } else if (std::less<T*>()(to, from)) {
        for (int index = 0; index < count; ++index) Relocate(from[index], to[index]);
    } else {
        for (int index = count - 1; index >= 0; --index) Relocate(from[index], to[index]);
    }
}

/// Moves `count` elements into a new array, which does not overlap them. Plain elements go in
/// pieces of two kilobytes: the C library copies a larger block with string instructions, which
/// on some processors are far slower than a plain copy, and a list that grows by doubling copies
/// about as many elements as it appends.
template <class T>
void RelocateToNew(T* from, int count, T* to) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        constexpr int kPiece = std::max<int>(2048 / sizeof(T), 1);
        for (int done = 0; done < count; done += kPiece) {
            std::memmove(to + done, from + done, std::min(kPiece, count - done) * sizeof(T));
        }
    } else {
        Relocate(from, count, to);
    }
}

/// What a reference goes to when its index is outside the storage: it reads as a new element, and
/// what is written to it is forgotten.
template <class T>
[[gnu::cold, gnu::noinline]] T& SpareElement() {
    thread_local T spare{};
    Reset(spare);
    return spare;
}

/// A base that gives a container the equality of its searches.
class VEK_API ItemEquality {
protected:
    template <class T>
    static bool ItemEquals(const T& a, const T& b) {
        return a == b;
    }

    /// Vectors are equal when all their components are.
    template <class T>
    static bool ItemEquals(const vec2<T>& a, const vec2<T>& b) {
        return a.x == b.x && a.y == b.y;
    }
    template <class T>
    static bool ItemEquals(const vec3<T>& a, const vec3<T>& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    template <class T>
    static bool ItemEquals(const vec4<T>& a, const vec4<T>& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    /// The lowest index from `from` up to `count` whose element equals `value`, or -1.
    template <class T>
    static int FindItem(const T* items, int from, int count, const T& value) {
        // Four to a turn of the loop, as the standard library's `find` does: the loop's own
        // count and branch are paid once for four compares.
        int index = std::max(from, 0);
        for (; index <= count - 4; index += 4) {
            if (ItemEquals(items[index], value)) return index;
            if (ItemEquals(items[index + 1], value)) return index + 1;
            if (ItemEquals(items[index + 2], value)) return index + 2;
            if (ItemEquals(items[index + 3], value)) return index + 3;
        }
        for (; index < count; ++index) {
            if (ItemEquals(items[index], value)) return index;
        }
        return -1;
    }
};

/// Selects the overloads that take an element by its address. As templates they lose to the
/// overload by value, so that a literal 0 or `nullptr` always means an element.
template <class Pointee, class T>
concept PointeeIs = std::is_same_v<std::remove_const_t<Pointee>, T>;

/// Walks a container by index: `for (auto it = c.GetIterator(); it.MoveNext();) Use(it.Current());`
template <class Container>
class VEK_API IndexIterator {
public:
    /// Stands before the first element.
    explicit IndexIterator(const Container& owner) : mOwner(&owner) {}

    /// Steps to the next element; false when there is none.
    bool MoveNext() {
        if (mPosition < mOwner->Count()) ++mPosition;
        return mPosition < mOwner->Count();
    }

    decltype(auto) Current() const { return (*mOwner)[mPosition]; }
    int Position() const { return mPosition; }

private:
    int mPosition = -1;
    const Container* mOwner;
};

}  // namespace VEK::Objects::detail
