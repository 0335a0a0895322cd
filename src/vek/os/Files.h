#pragma once

#include <cstdio>
#include <iosfwd>

#include "vek/platform/Export.h"
#include "vek/platform/FileStatus.h"

// Wide paths reach the file system as UTF-8, whatever the locale. A wide path with a unit that has
// no UTF-8 form (a lone surrogate, or a value beyond U+10FFFF) is refused with `EILSEQ` and touches
// nothing, and one of more than 4095 bytes is `ENAMETOOLONG`, as for a narrow path. A counted path
// (`KString`, `UString`) is taken whole: one that holds U+0000, which would name a shorter path, is
// refused with `EINVAL`.

namespace VEK::Objects {
class KString;
class UString;
}  // namespace VEK::Objects

namespace VEK::OS {

using Platform::FileStatus;

/// Open a stream and answer 0, or store null and answer the error number.
VEK_API int fopen(std::FILE** out, const char* path, const char* mode);
VEK_API int wfopen(std::FILE** out, const wchar_t* path, const wchar_t* mode);
VEK_API int tmpfile(std::FILE** out);

/// The same, with the mode converted in the current locale. A mode of 20 characters or more is
/// `EINVAL`, and so is one with bytes beyond ASCII that the locale does not convert (any, in "C"),
/// though `fopen` would take them.
VEK_API int ufopen(std::FILE** out, const Objects::UString& path, const char* mode);
VEK_API int ufopen(std::FILE** out, const Objects::KString& path, const char* mode);

/// Open for input with the `std::ios_base::openmode` bits of `mode`. Failure sets the stream's
/// failbit, and success clears its state; a refused name also sets `errno`.
VEK_API void wfopen(std::wifstream& stream, const wchar_t* path, int mode);
VEK_API void ufopen(std::wifstream& stream, const Objects::UString& path, int mode);
VEK_API void ufopen(std::wifstream& stream, const Objects::KString& path, int mode);

/// The length in bytes, or -1. Bytes that are not yet flushed do not count.
VEK_API i64 filelength(std::FILE* stream);

/// 0, or -1 with `errno` set.
VEK_API int stat(const char* path, FileStatus* status);
VEK_API int wstat(const wchar_t* path, FileStatus* status);

/// A path that starts its file name with `prefix` and does not exist yet, in the first that exists
/// of `$TMPDIR`, `$TMP`, `directory` and "/tmp". The variables are read with `secure_getenv`, so
/// a program that runs with rights its user lacks (set-user-ID, say) passes over both. The file
/// name is the prefix and 20 random decimal digits. The caller gives it to `free`. Null on
/// failure, and, before any name is tried, for a prefix that leaves too little room for the digits
/// in a file name of the folder (its `NAME_MAX`, 255 bytes on most file systems). The wide form
/// passes over a folder whose name is not UTF-8, as over one that does not exist.
VEK_API char* tempnam(const char* directory, const char* prefix);
VEK_API wchar_t* wtempnam(const wchar_t* directory, const wchar_t* prefix);

}  // namespace VEK::OS
