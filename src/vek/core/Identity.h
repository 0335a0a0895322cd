#pragma once

#include <atomic>

#include "vek/platform/Export.h"

namespace VEK::Objects {

class UString;

namespace detail {

/// What follows a class's bare name in its identity text.
template <class Class>
struct PrecisionSuffix {
    static constexpr const wchar_t* kText = L"";
};
template <template <class> class Class>
struct PrecisionSuffix<Class<float>> {
    static constexpr const wchar_t* kText = L"<float>";
};
template <template <class> class Class>
struct PrecisionSuffix<Class<double>> {
    static constexpr const wchar_t* kText = L"<double>";
};

/// The interned text `name` + `suffix`; null when there is no memory for it.
VEK_API UString* InternClassName(const wchar_t* name, const wchar_t* suffix);

/// Threads that fill one cache at the same time store the same pointer.
inline UString* CachedClassName(UString*& cache, const wchar_t* name, const wchar_t* suffix) {
    const std::atomic_ref<UString*> cell(cache);
    UString* interned = cell.load(std::memory_order_acquire);
    if (!interned) {
        interned = InternClassName(name, suffix);
        cell.store(interned, std::memory_order_release);
    }
    return interned;
}

}  // namespace detail
}  // namespace VEK::Objects

/// Gives a class its `InterfaceID`, `ClassName` and `GetInterface`. The identity text is the
/// class's name, with "<float>" or "<double>" for a geometry template; `GetInterface` passes other
/// names on to `Base`. Stands first in the class, and leaves what follows it private.
#define VEK_IDENTITY(Class, Base) \
    VEK_IDENTITY_NAMED(Base, L"" #Class, ::VEK::Objects::detail::PrecisionSuffix<Class>::kText)

/// The same for a class whose identity text, `name` + `suffix`, is not its own name.
#define VEK_IDENTITY_NAMED(Base, name, suffix)                                    \
public:                                                                           \
    static ::VEK::Objects::UString* InterfaceID() {                               \
        return ::VEK::Objects::detail::CachedClassName(mClassName, name, suffix); \
    }                                                                             \
    void* GetInterface(const ::VEK::Objects::UString* id) override {              \
        return id && id == InterfaceID() ? this : Base::GetInterface(id);         \
    }                                                                             \
    ::VEK::Objects::UString* ClassName() const override { return InterfaceID(); } \
                                                                                  \
private:                                                                          \
    static inline ::VEK::Objects::UString* mClassName = nullptr;
