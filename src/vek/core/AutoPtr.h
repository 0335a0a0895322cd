#pragma once

#include <atomic>
#include <concepts>

#include "vek/platform/Export.h"

namespace VEK::Objects {

template <class T>
using Atomic = std::atomic<T>;

/// Holds one reference to a reference-counted object, or nothing.
///
///     const AutoPtr sphere = New<Sphere<float>>(center, radius);  // its count is now 1
///
/// The pointer is replaced by an atomic exchange, so threads that assign to one holder release
/// each object exactly once.
template <class T, class Cell = Atomic<T*>>
class VEK_API AutoPtr {
public:
    constexpr AutoPtr() noexcept = default;

    /// Takes a reference of its own; one that the caller holds stays the caller's.
    AutoPtr(T* object) noexcept : mObject(Retain(object)) {}

    AutoPtr(const AutoPtr& other) noexcept : AutoPtr(other.Get()) {}
    AutoPtr(AutoPtr&& other) noexcept : mObject(other.Detach()) {}

    template <std::derived_from<T> Derived>
    AutoPtr(const AutoPtr<Derived>& other) noexcept : AutoPtr(other.Get()) {}

    ~AutoPtr() { Release(Get()); }

    AutoPtr& operator=(T* object) noexcept {
        Release(mObject.exchange(Retain(object)));
        return *this;
    }
    AutoPtr& operator=(const AutoPtr& other) noexcept { return *this = other.Get(); }
    AutoPtr& operator=(AutoPtr&& other) noexcept {
        Release(mObject.exchange(other.Detach()));
        return *this;
    }

    T* Get() const noexcept { return mObject.load(std::memory_order_acquire); }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    /// Empties the holder and hands its reference to the caller.
    [[nodiscard]] T* Detach() noexcept { return mObject.exchange(nullptr); }

    friend bool operator==(const AutoPtr& a, const AutoPtr& b) noexcept {
        return a.Get() == b.Get();
    }
    friend bool operator==(const AutoPtr& a, const T* b) noexcept { return a.Get() == b; }

private:
    static T* Retain(T* object) noexcept {
        if (object) object->AddRef();
        return object;
    }

    static void Release(T* object) noexcept {
        if (object) object->ReleaseRef();
    }

    Cell mObject{nullptr};
};

}  // namespace VEK::Objects
