#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

// The splitting functions work on the text alone, and take both '/' and '\' as separators.

namespace VEK::OS {

/// Expands each `%NAME%` that the environment knows and makes the path absolute, without "." and
/// "..". The caller gives the result to `free`. Null when nothing exists there, when the expanded
/// path has more than 1022 characters (however long the path itself, of which no more is read
/// than that limit leaves room for), or when the result has more than 1023. Null too where a name
/// would change on the way: for a unit with no UTF-8 form, and for a value, or the working
/// directory of a relative path, whose bytes are not UTF-8 and so have no wide form. Such bytes
/// give null wherever they stand, even where ".." would take them out of the result.
///
/// It works on the text alone: ".." takes away the name before it even where that name is a link,
/// so `dir/link/..` gives `dir/` wherever the link leads. The result is no check of where a path
/// leads, nor of whether it stays inside a folder.
VEK_API wchar_t* NormalizePath(const wchar_t* path);

/// Writes the directory with its last separator and answers that separator's index; -1 when there
/// is none or no room.
VEK_API int wsplitpath(const wchar_t* path, wchar_t* dir, size_t size);

/// Splits into the drive ("D:"), the directory with its last separator, the file name, and the
/// extension with its dot. A part that is not wanted is a null buffer of size 0. After `ERANGE`
/// (no room) or `EINVAL`, every buffer is empty.
VEK_API int wsplitpath(const wchar_t* path, wchar_t* drive, size_t driveSize, wchar_t* dir,
                       size_t dirSize, wchar_t* fname, size_t fnameSize, wchar_t* ext,
                       size_t extSize);

/// The same into buffers that are null or large enough. Here everything from a ':' after the drive
/// goes with the extension.
VEK_API void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname,
                         wchar_t* ext);

}  // namespace VEK::OS
