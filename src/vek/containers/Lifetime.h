#pragma once

#include <utility>

#include "vek/containers/Elements.h"
#include "vek/platform/Export.h"

// A lifetime policy says what a list does to an element that it stores in a free slot (`Store`),
// writes over another (`Replace`) or gives up (`Drop`), and what indexing answers for a slot
// (`Refer`) and for an index outside the list (`Spare`).

namespace VEK::Objects {

/// Elements are held by value, and what they point to is never freed.
template <class T>
struct VEK_API NoLifetime {
    using Reference = T&;
    static constexpr bool kHoldsReferences = false;

    static void Store(T& slot, const T& value) { slot = value; }
    static void Replace(T& slot, const T& value) { slot = value; }

    /// An element of class type goes back to its default state.
    static void Drop([[maybe_unused]] T& slot) {
        if constexpr (!detail::kIsPlain<T>) detail::Reset(slot);
    }

    static Reference Refer(T& slot) { return slot; }
    static Reference Spare() { return detail::SpareElement<T>(); }
};

template <class X>
class RefCountedValueRef;

template <class Pointer>
struct VEK_API RefCountedLifetime;

/// The list holds one reference for each pointer in it that is not null.
template <class X>
struct VEK_API RefCountedLifetime<X*> {
    using Reference = RefCountedValueRef<X>;
    static constexpr bool kHoldsReferences = true;

    static void Store(X*& slot, X* value) {
        if (value) value->AddRef();
        slot = value;
    }

    /// The new reference is taken before the old one is given up.
    static void Replace(X*& slot, X* value) {
        X* old = slot;
        Store(slot, value);
        Drop(old);
    }

    /// The slot is emptied first, so an object that dies here no longer finds itself in the list.
    static void Drop(X*& slot) {
        if (X* const old = std::exchange(slot, nullptr)) old->ReleaseRef();
    }

    static Reference Refer(X*& slot) { return Reference(&slot); }
    static Reference Spare() { return Reference(nullptr); }
};

/// A slot of a reference-counting list. It reads as the pointer, and assigning to it moves the
/// list's reference as `SetAt` does. Outside the list it reads null and ignores assignment.
template <class X>
class VEK_API RefCountedValueRef {
public:
    explicit RefCountedValueRef(X** slot) : mSlot(slot) {}
    RefCountedValueRef(const RefCountedValueRef&) = default;

    RefCountedValueRef& operator=(X* value) {
        if (mSlot) RefCountedLifetime<X*>::Replace(*mSlot, value);
        return *this;
    }
    RefCountedValueRef& operator=(const RefCountedValueRef& other) {
        if (this != &other) *this = other.Get();
        return *this;
    }

    X* Get() const { return mSlot ? *mSlot : nullptr; }
    operator X*() const { return Get(); }
    X* operator->() const { return Get(); }

private:
    X** mSlot;
};

}  // namespace VEK::Objects
