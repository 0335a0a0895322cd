#pragma once

#include <cstdio>
#include <iosfwd>

#include "vek/platform/Export.h"
#include "vek/platform/FileStatus.h"

// Wide paths reach the file system as UTF-8, whatever the locale. A wide path with a unit that has
// no UTF-8 form (a lone surrogate, or a value beyond U+10FFFF) is refused with `EILSEQ` and touches
// nothing, and one of more than 4095 bytes is `ENAMETOOLONG`, as for a narrow path.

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
/// failbit, and success clears its state.
VEK_API void wfopen(std::wifstream& stream, const wchar_t* path, int mode);
VEK_API void ufopen(std::wifstream& stream, const Objects::UString& path, int mode);
VEK_API void ufopen(std::wifstream& stream, const Objects::KString& path, int mode);

/// The length in bytes, or -1. Bytes that are not yet flushed do not count.
VEK_API i64 filelength(std::FILE* stream);

/// 0, or -1 with `errno` set.
VEK_API int stat(const char* path, FileStatus* status);
VEK_API int wstat(const wchar_t* path, FileStatus* status);

/// A path that starts its file name with `prefix` and does not exist yet, in the first that exists
/// of `$TMPDIR`, `$TMP`, `directory` and "/tmp". The caller gives it to `free`. Null on failure,
/// and for a prefix too long for a file name. The wide form passes over a folder whose name is not
/// UTF-8, as over one that does not exist.
VEK_API char* tempnam(const char* directory, const char* prefix);
VEK_API wchar_t* wtempnam(const wchar_t* directory, const wchar_t* prefix);

}  // namespace VEK::OS
