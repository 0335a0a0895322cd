#pragma once

#include <cstdint>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

// Bounded copies, case, tokens and multibyte conversion. Every size counts characters, the
// terminator included. An `int` result is 0 or an error number unless it says otherwise.

namespace VEK::OS {

/// What the `StringCch` functions answer. Failures are negative.
enum StringResult : std::int32_t {
    kStringOk = 0,
    kStringInvalidParameter = static_cast<std::int32_t>(0x80070057),
    kStringInsufficientBuffer = static_cast<std::int32_t>(0x8007007A)
};

/// The largest buffer that the `StringCch` functions accept.
inline constexpr size_t kMaxStringSize = 2'147'483'647;

/// As the count of `strncpy_s`, `wcsncpy_s` or `mbstowcs`: take as much as fits.
inline constexpr size_t kTruncate = static_cast<size_t>(-1);

/// The error number of a call that was allowed to truncate and did.
inline constexpr int kTruncated = 80;

/// Copy or append `src`, the N forms at most `count` characters of it. What does not fit is cut
/// off, and the result is terminated either way.
VEK_API StringResult StringCchCopyW(wchar_t* dst, size_t size, const wchar_t* src);
VEK_API StringResult StringCchCopyA(char* dst, size_t size, const char* src);
VEK_API StringResult StringCchCopyNW(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
VEK_API StringResult StringCchCopyNA(char* dst, size_t size, const char* src, size_t count);
VEK_API StringResult StringCchCatW(wchar_t* dst, size_t size, const wchar_t* src);
VEK_API StringResult StringCchCatA(char* dst, size_t size, const char* src);
VEK_API StringResult StringCchCatNW(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
VEK_API StringResult StringCchCatNA(char* dst, size_t size, const char* src, size_t count);

/// Copy or append all or nothing: after `ERANGE` (no room) or `EINVAL`, `dst` is empty.
VEK_API int strcpy_s(char* dst, size_t size, const char* src);
VEK_API int wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src);
VEK_API int strncpy_s(char* dst, size_t size, const char* src, size_t count);
VEK_API int wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count);
VEK_API int strcat_s(char* dst, size_t size, const char* src);
VEK_API int wcscat_s(wchar_t* dst, size_t size, const wchar_t* src);

/// Copies exactly `count` characters. After `ERANGE` or `EINVAL`, `dst` is all zeros.
VEK_API int wmemcpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count);

/// A copy that the caller gives to `free`; null for null, or when there is no memory.
VEK_API char* strdup(const char* text);
VEK_API wchar_t* wcsdup(const wchar_t* text);

/// The number at the front of the text, or 0. `wtoi` saturates.
VEK_API double wtof(const wchar_t* text);
VEK_API int wtoi(const wchar_t* text);

/// Copies in lower case; -1, with nothing written, when the text does not fit.
VEK_API int clower(const char* src, char* dst, size_t size);

/// Lowers the case in place. A text that does not end within `size` is emptied: `EINVAL`.
VEK_API int wcslwr(wchar_t* text, size_t size);

/// The order of the two texts in lower case; `INT_MAX` when either is null.
VEK_API int wcsicmp(const wchar_t* a, const wchar_t* b);
VEK_API int wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);

/// The next token of `text`, or, when that is null, of the text that `context` remembers.
VEK_API char* strtok(char* text, const char* delimiters, char** context);
VEK_API wchar_t* wcstok(wchar_t* text, const wchar_t* delimiters, wchar_t** context);

/// Count the code units that at most `n` bytes give, or the bytes that at most `n` code units
/// give, in the current locale and without the terminator. Text that cannot be converted answers
/// -1 and sets every bit of `count`; so does text of a value beyond U+10FFFF, either way and in
/// any locale.
VEK_API int mbstowcslen(size_t* count, const char* src, size_t n);
VEK_API int wcstombslen(size_t* count, const wchar_t* src, size_t n);

/// Converts from the current locale's encoding into at most `count` code units and a terminator.
/// `converted`, which may be null, counts the terminator too. A null `dst` of size 0 only measures.
/// After `ERANGE`, `EILSEQ`, `EINVAL` or `ENOMEM`, `dst` is empty. Bytes of a value beyond U+10FFFF
/// are `EILSEQ`, as any other ill-formed sequence, and so is a sequence that the terminator cuts.
/// `src` is read no further than the C library's `mbsrtowcs` reads it for as many characters as
/// the count or the room holds units, and in UTF-8 no further than the character at which either
/// stops, so it needs a terminator only where either reaches past its text, or where it is only
/// measured. Outside UTF-8, a room of more than 256 units takes memory for as many characters.
VEK_API int mbstowcs(size_t* converted, wchar_t* dst, size_t dstSize, const char* src,
                     size_t count);

}  // namespace VEK::OS
