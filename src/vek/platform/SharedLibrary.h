#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Platform {

/// Loads shared objects. A handle is the loader's own, and each `Open` needs its `Close`.
class VEK_API SharedLibrary {
public:
    SharedLibrary() = delete;

    /// A path is loaded as it stands. A bare name is loaded from `directory` (null or empty for
    /// none) when that holds it, and then no other file is tried; a name too long to join to it
    /// gives null. Any other bare name is the loader's to find, never in the current directory nor
    /// in a relative one. Where the loader's path has a relative entry (an empty entry of
    /// `LD_LIBRARY_PATH` is one), the name gives what the loader would give without the relative
    /// entries: a library already loaded whose soname is the name, else the first file of the
    /// absolute directories, in the loader's order, that is built for this process's machine and
    /// word size (one for another is passed over, as the loader does). That search leaves out the
    /// loader's cache (`/etc/ld.so.cache`) and the `glibc-hwcaps` subdirectories of each directory:
    /// a library that is found only there needs its full path or the plug-in directory. Null on
    /// failure.
    static void* Open(const wchar_t* file, const wchar_t* directory) noexcept;

    /// As above. When the file that `directory` holds fails to load, the loader's message, cut to
    /// `size` bytes, is written to `failure`; otherwise `failure` is left empty.
    static void* Open(const wchar_t* file, const wchar_t* directory, char* failure,
                      size_t size) noexcept;

    /// Null when the library has no such symbol, or when either argument is null.
    static void* Symbol(void* library, const char* name) noexcept;

    /// False for null.
    static bool Close(void* library) noexcept;
};

}  // namespace VEK::Platform
