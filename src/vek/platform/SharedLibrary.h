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
    /// entries: an object that the loader already has under the name (by any name that it was
    /// loaded under, or by its soname), else the first file of the absolute directories, in the
    /// loader's order, that is built for this process's machine and word size.
    ///
    /// That walk follows the loader's lists, each apart: the run paths of the old kind (this
    /// library's, then those of the objects that led to it, then the program's),
    /// `LD_LIBRARY_PATH` as the program started with it (or the loader's `--library-path`, where
    /// the loader was run as a program; none for a program with rights its user lacks), this
    /// library's run path, the loader's cache (`/etc/ld.so.cache`), and the system's directories.
    /// A program's later change to its environment changes no list. As the loader does, it passes
    /// over an entry that is not there or is no directory, and a file that is not there, that this
    /// user may not open, or that is built for another machine or word size; any other failure to
    /// open the file (a link to itself, say) ends the search of that list, and the next list
    /// follows. Where the loader's inputs do not show where a list ends (a list with a `$` token,
    /// which the loader expands, or run paths of objects between this library and the program),
    /// or what the cache gives (hardware capabilities), such a failure ends the walk with null
    /// rather than load a file that the loader might not reach.
    ///
    /// The walk looks at each directory anew, while the loader remembers one that it found missing
    /// at its first search and passes over it ever after, though it be made since: there the walk
    /// may find a file where the loader finds none. It also leaves out the subdirectories that the
    /// loader searches first in each directory: `glibc-hwcaps`, and the legacy `tls` and the
    /// machine's name (such as `x86_64`) that glibc 2.36 still searches. A library that is found
    /// only there needs its full path or the plug-in directory. Null on failure.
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
