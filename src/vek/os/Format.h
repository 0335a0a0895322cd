#pragma once

#include <cstdarg>
#include <cstdio>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

// Formatting into bounded buffers. Each function answers the number of characters written, or -1
// with the buffer emptied when the text and its terminator do not fit or the format is refused.
// Narrow output also answers -1 for wide text that the locale cannot express, and for a wide value
// beyond U+10FFFF in any locale, which has no UTF-8. Wide output answers -1 for narrow text that
// the locale cannot read, bytes that would give a value beyond U+10FFFF included.
//
// `%s` and `%c` take arguments of the format's own width, `%S` and `%C` of the other; `%hs` is
// always narrow and `%ls` always wide. The sizes `I64`, `I32` and `I` are known. `%n` is refused,
// and so is a conversion out of the C library's order (flags, width, precision, size, type) or with
// a width or precision beyond `int`. No byte of a text is read that the C library would not read,
// so text under a precision needs no terminator where its characters end within the array.

namespace VEK::Platform {
struct Locale;
}

namespace VEK::OS {

/// Where a function takes one, null means the current locale.
using LocaleHandle = Platform::Locale*;

/// The locale `name` for an `LC_` category, or null. The caller gives it to `free_locale`.
VEK_API LocaleHandle new_locale(int category, const char* name);
VEK_API void free_locale(LocaleHandle locale);

/// The process-wide "C" locale, which the caller must not free.
VEK_API LocaleHandle get_ansi_locale();

VEK_API int sprintf_s(char* buffer, size_t size, const char* format, ...);
VEK_API int swprintf_s(wchar_t* buffer, size_t size, const wchar_t* format, ...);
VEK_API int vsprintf_s(char* buffer, size_t size, const char* format, va_list arguments);
VEK_API int vswprintf_s(wchar_t* buffer, size_t size, const wchar_t* format, va_list arguments);
VEK_API int sprintf_s_l(char* buffer, size_t size, LocaleHandle locale, const char* format, ...);
VEK_API int swprintf_s_l(wchar_t* buffer, size_t size, LocaleHandle locale, const wchar_t* format,
                         ...);

VEK_API int fprintf(std::FILE* stream, const char* format, ...);

/// Writes `value` in decimal and answers `buffer`.
VEK_API char* ItoA(int value, char* buffer, size_t size);

}  // namespace VEK::OS
