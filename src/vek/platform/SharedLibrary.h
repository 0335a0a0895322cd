#pragma once

#include "vek/platform/Export.h"

namespace VEK::Platform {

/// Loads shared objects. A handle is the loader's own, and each `Open` needs its `Close`.
class VEK_API SharedLibrary {
public:
    SharedLibrary() = delete;

    /// A path is loaded as it stands. A bare name is looked for in `directory`, which may be null
    /// or empty, and then on the loader's own path, never in the current directory. Null on
    /// failure.
    static void* Open(const wchar_t* file, const wchar_t* directory) noexcept;

    /// Null when the library has no such symbol, or when either argument is null.
    static void* Symbol(void* library, const char* name) noexcept;

    /// False for null.
    static bool Close(void* library) noexcept;
};

}  // namespace VEK::Platform
