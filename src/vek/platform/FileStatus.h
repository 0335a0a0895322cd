#pragma once

#include <cstdio>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Platform {

/// What the file system knows of a file. Times are seconds since 1970.
struct FileStatus {
    u64 device = 0;
    u64 inode = 0;
    unsigned mode = 0;  ///< The system's type and permission bits.
    u64 linkCount = 0;
    unsigned user = 0;
    unsigned group = 0;
    i64 size = 0;
    i64 accessTime = 0;
    i64 modificationTime = 0;
    i64 changeTime = 0;
    bool isDirectory = false;
};

/// False, with `errno` set, when the file cannot be examined.
VEK_API bool ReadFileStatus(const char* path, FileStatus& status) noexcept;

/// The same for an open stream, whose unflushed bytes do not count.
VEK_API bool ReadFileStatus(std::FILE* stream, FileStatus& status) noexcept;

/// How many bytes a file name in `folder` may have: the file system's own limit, none (-1) where it
/// has none, and the usual limit of 255 where the folder cannot be asked.
long LongestFileName(const char* folder) noexcept;

}  // namespace VEK::Platform
