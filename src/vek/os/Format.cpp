/*
 * Formats printf-style arguments into bounded buffers and streams. The buffer functions share
 * PrintBounded, which passes the format through detail::NativeFormat and picks the Print overload
 * for the character type. Text that does not fit is not cut short: the buffer is emptied and the
 * result is -1. The stream function runs the same steps by itself, as it has no buffer to bound or
 * empty.
 */
#include "vek/os/Format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cwchar>

#include "vek/os/detail/NativeFormat.h"
#include "vek/platform/Locale.h"

namespace VEK::OS {
namespace {

constexpr int kFailed = -1;

int Print(char* buffer, size_t size, const detail::NativeFormat<char>& format, va_list arguments) {
    // Only a format that needs the walk pays for the check of its wide arguments, and a refusal
    // comes before anything is printed.
    if (format.NeedsWalk() && !detail::WideArgumentsAreText(format.Text(), arguments)) {
        return kFailed;
    }
    return std::vsnprintf(buffer, size, format.Text(), arguments);
}

int Print(wchar_t* buffer, size_t size, const detail::NativeFormat<wchar_t>& format,
          va_list arguments) {
    if (format.NeedsWalk() && !detail::NarrowArgumentsAreText(format.Text(), arguments)) {
        return kFailed;
    }
    return std::vswprintf(buffer, size, format.Text(), arguments);
}

template <class Char>
int PrintBounded(Char* buffer, size_t size, const Char* format, va_list arguments) {
    // With no room even for a terminator, the buffer cannot be emptied and is left alone.
    if (!buffer || size == 0) return kFailed;
    const detail::NativeFormat native(format);
    if (native.Text()) {
        // The count comes back as an int, so no more than INT_MAX characters are offered.
        const int count = Print(buffer, std::min<size_t>(size, INT_MAX), native, arguments);
        // vsnprintf answers the length of the full text, so a count equal to the size already
        // means a lost character: "abcd" is refused with a size of 4 and accepted with 5.
        // vswprintf answers a negative number instead.
        if (count >= 0 && static_cast<size_t>(count) < size) return count;
    }
    *buffer = 0;
    return kFailed;
}

}  // namespace

LocaleHandle new_locale(int category, const char* name) {
    return Platform::NewLocale(category, name);
}

void free_locale(LocaleHandle locale) { Platform::FreeLocale(locale); }

// The handle is made on the first call and shared by all later ones; the language makes that
// initialisation thread-safe.
LocaleHandle get_ansi_locale() {
    // Never freed: the destructors of a host's statics may still format numbers.
    static const LocaleHandle locale = new_locale(LC_ALL, "C");
    return locale;
}

int vsprintf_s(char* buffer, size_t size, const char* format, va_list arguments) {
    return PrintBounded(buffer, size, format, arguments);
}

int vswprintf_s(wchar_t* buffer, size_t size, const wchar_t* format, va_list arguments) {
    return PrintBounded(buffer, size, format, arguments);
}

int sprintf_s(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int count = PrintBounded(buffer, size, format, arguments);
    va_end(arguments);
    return count;
}

int swprintf_s(wchar_t* buffer, size_t size, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int count = PrintBounded(buffer, size, format, arguments);
    va_end(arguments);
    return count;
}

int sprintf_s_l(char* buffer, size_t size, LocaleHandle locale, const char* format, ...) {
    // The scope object lives until the return, so it covers the whole of the formatting.
    const Platform::ScopedLocale scope(locale);
    va_list arguments;
    va_start(arguments, format);
    const int count = PrintBounded(buffer, size, format, arguments);
    va_end(arguments);
    return count;
}

int swprintf_s_l(wchar_t* buffer, size_t size, LocaleHandle locale, const wchar_t* format, ...) {
    const Platform::ScopedLocale scope(locale);
    va_list arguments;
    va_start(arguments, format);
    const int count = PrintBounded(buffer, size, format, arguments);
    va_end(arguments);
    return count;
}

int fprintf(std::FILE* stream, const char* format, ...) {
    const detail::NativeFormat native(format);
    // These tests come before va_start, so the early return owes no va_end.
    if (!stream || !native.Text()) return kFailed;
    va_list arguments;
    va_start(arguments, format);
    // The arguments are checked before printing because output to a stream, unlike a buffer,
    // cannot be taken back.
    const bool text = !native.NeedsWalk() || detail::WideArgumentsAreText(native.Text(), arguments);
    const int count = text ? std::vfprintf(stream, native.Text(), arguments) : kFailed;
    va_end(arguments);
    return count;
}

char* ItoA(int value, char* buffer, size_t size) {
    // As "%i" writes it, with nothing to parse: an int has at most 11 characters.
    if (!buffer || size == 0) return buffer;
    // One place is kept for the terminator. A number that does not fit gives an empty string, not
    // its first digits: with a size of 3, 42 is written in full and -42 leaves nothing.
    const auto [end, error] = std::to_chars(buffer, buffer + std::min<size_t>(size - 1, 11), value);
    *(error == std::errc() ? end : buffer) = 0;
    return buffer;
}

}  // namespace VEK::OS
