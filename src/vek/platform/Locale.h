#pragma once

#include "vek/platform/Export.h"

namespace VEK::Platform {

/// A locale of the C library, known only by its address.
struct Locale;

/// The locale `name` for one `LC_` category or for `LC_ALL`, and "C" for the rest. Null when the
/// category or the name is unknown.
VEK_API Locale* NewLocale(int category, const char* name) noexcept;

/// Null is ignored.
VEK_API void FreeLocale(Locale* locale) noexcept;

/// Makes a locale the calling thread's own while it lives. Null keeps the current one.
class VEK_API ScopedLocale {
public:
    explicit ScopedLocale(Locale* locale) noexcept;
    ~ScopedLocale();

    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    Locale* mPrevious;
};

}  // namespace VEK::Platform
