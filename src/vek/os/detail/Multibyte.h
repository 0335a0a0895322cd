#pragma once

#include <cstddef>
#include <cwchar>
#include <string_view>

#include "vek/platform/detail/Utf8.h"

// Conversions between the current locale's narrow text and wide text of UTF-16 code units. They
// are the C library's own bulk conversions, bounded as each call is bounded, so they hold in every
// charmap that it ships: no byte is read that the C library would not read for the same call, a
// code that stands for two characters gives both, an encoder that holds a character back is
// flushed, and a locale whose decoder answers a character late still gives it. In UTF-8 our own
// decoder and encoder stand in, which give the same characters, and copy ASCII runs.

namespace VEK::OS::detail {

/// What a conversion answers for text that cannot be converted.
inline constexpr size_t kNotConvertible = static_cast<size_t>(-1);

/// How a conversion into wide text ended.
struct Decoded {
    size_t units = 0;
    bool valid = true;
    bool more = false;  // the text goes on past the units that the limit let through
    bool outOfMemory = false;
};

/// Converts the `size` bytes at `src`, which are all there to be read and hold no terminator, into
/// at most `limit` code units, written to `out` unless it is null. A character that the bytes cut
/// makes the text invalid, and so does a value beyond U+10FFFF.
Decoded DecodeBytes(const char* src, size_t size, wchar_t* out, size_t limit) noexcept;

/// Converts the terminated text at `src` into at most `limit` code units, written to `out` unless
/// it is null. It is read no further than the C library's `mbsrtowcs` reads it for a count of
/// `limit` characters, and in UTF-8 no further than the character at which the limit stops. Only
/// with `askMore` does it look past those characters, to say whether the text goes on. Outside
/// UTF-8 a long limit takes memory for as many characters, as the C library's formatting does.
Decoded DecodeText(const char* src, wchar_t* out, size_t limit, bool askMore) noexcept;

/// The bytes that `text` gives in the current locale, the encoder's final flush included and the
/// terminator not, or `kNotConvertible` for a unit that the locale cannot express, a lone
/// surrogate or a value beyond U+10FFFF. They are written to `out` unless it is null; it must have
/// room for them all.
size_t EncodeWide(std::wstring_view text, char* out) noexcept;

}  // namespace VEK::OS::detail
