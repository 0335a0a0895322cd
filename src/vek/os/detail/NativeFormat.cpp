#include "vek/os/detail/NativeFormat.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <new>
#include <string_view>
#include <type_traits>

#include "vek/os/detail/Multibyte.h"
#include "vek/platform/Unicode.h"

namespace VEK::OS::detail {
namespace {

struct SizePrefix {
    std::string_view written;
    std::string_view native;
};

/// A prefix stands before those that are its beginning; the empty one ends every search.
constexpr SizePrefix kSizePrefixes[] = {
    {"I64", "ll"}, {"I32", ""}, {"I", "z"}, {"ll", "ll"}, {"hh", "hh"}, {"l", "l"}, {"w", "l"},
    {"h", "h"},    {"L", "L"},  {"j", "j"}, {"z", "z"},   {"t", "t"},   {"", ""}};

template <class Char>
bool IsOneOf(Char c, std::string_view set) {
    return std::ranges::find(set, c) != set.end();
}

template <class Char>
bool IsDigit(Char c) {
    return c >= '0' && c <= '9';
}

template <class Char>
std::string_view TakeSize(const Char*& in) {
    const auto size = std::ranges::find_if(kSizePrefixes, [in](const SizePrefix& prefix) {
        return std::ranges::all_of(prefix.written,
                                   [at = in](char c) mutable { return c == *at++; });
    });
    in += size->written.size();
    return size->native;
}

/// A width or a precision.
struct Count {
    enum Source : unsigned char { kAbsent, kWritten, kArgument };

    Source source = kAbsent;
    int value = 0;
};

/// Reads a count written as digits or as '*'. False for one beyond `int`, which the C library
/// refuses before it reads any argument.
template <class Char>
bool TakeCount(const Char*& in, Count& count) {
    if (*in == '*') {
        ++in;
        count = {Count::kArgument, 0};
        return true;
    }
    if (!IsDigit(*in)) return true;
    int value = 0;
    for (; IsDigit(*in); ++in) {
        const int digit = *in - '0';
        if (value > (INT_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    count = {Count::kWritten, value};
    return true;
}

/// One conversion, read in the C library's order: flags, width, precision, size and type.
template <class Char>
struct Conversion {
    std::basic_string_view<Char> layout;  // the flags, width and precision as written
    Count width;
    Count precision;
    std::string_view size;  // in the C library's spelling
    Char type = 0;
};

/// Who wrote a format: in ours `%s` and `%c` take the format's own width, in the C library's their
/// size alone tells it.
enum Dialect : unsigned char { kOurs, kTheCLibrarys };

/// Reads what follows a '%', giving `%s` and `%c` the size of the width that they take. Nothing
/// when it is no conversion that we allow.
template <class Char>
std::optional<Conversion<Char>> TakeConversion(const Char*& in, Dialect dialect) {
    Conversion<Char> conversion;
    const Char* const start = in;
    while (IsOneOf(*in, "-+ #0")) ++in;
    if (!TakeCount(in, conversion.width)) return {};
    if (*in == '.') {
        ++in;
        conversion.precision = {Count::kWritten, 0};
        if (!TakeCount(in, conversion.precision)) return {};
    }
    conversion.layout = {start, in};
    conversion.size = TakeSize(in);
    conversion.type = *in;
    if (IsOneOf(conversion.type, "scSC")) {
        const bool ownWidth = IsOneOf(conversion.type, "sc");
        const bool wide = conversion.size.empty() && dialect == kOurs
                              ? ownWidth == std::is_same_v<Char, wchar_t>
                              : conversion.size == "l";
        conversion.size = wide ? "l" : "";
        conversion.type = IsOneOf(conversion.type, "sS") ? 's' : 'c';
    } else if (!IsOneOf(conversion.type, "diuxXofFeEgGaAp%")) {
        return {};
    }
    ++in;
    return conversion;
}

template <class Char>
bool Rewrite(const Char* in, Char* out) {
    while (const Char c = *out++ = *in++) {
        if (c != '%') continue;
        const auto conversion = TakeConversion(in, kOurs);
        if (!conversion) return false;
        out = std::ranges::copy(conversion->layout, out).out;
        out = std::ranges::copy(conversion->size, out).out;
        *out++ = conversion->type;
    }
    return true;
}

}  // namespace

template <class Char>
NativeFormat<Char>::NativeFormat(const Char* format) noexcept {
    if (!format) return;
    // A conversion has at least two characters and gains at most one.
    const size_t size = std::char_traits<Char>::length(format) * 3 / 2 + 1;
    try {
        Char* const text = mBuffer.emplace(size, typename Buffer::ForOverwrite()).Data();
        if (text && Rewrite(format, text)) mText = text;
    } catch (const std::bad_alloc&) {
        // The formatting functions tell of every failure by their result.
    }
}

template class NativeFormat<char>;
template class NativeFormat<wchar_t>;

namespace {

/// Keeps a value that the walk passes over. A dropped `va_arg` is a read that an optimiser may
/// merge with one of another type: GCC's folding of identical code once made a dropped `double`
/// a dropped `long`, which shifts every later argument. A volatile store keeps each read whole.
template <class T>
void Keep(T value) {
    [[maybe_unused]] volatile T kept = value;
}

bool IsText(wint_t unit) { return static_cast<char32_t>(unit) <= Platform::kLastCodePoint; }

/// Reads the wide text as far as the C library converts it: to its terminator and, under a
/// precision that is not negative, only while the bytes of the units so far fit in it, counted
/// as the call's locale converts them.
bool IsText(const wchar_t* text, int precision) {
    if (!text) return true;
    const auto limit = static_cast<size_t>(precision);
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (size_t written = 0; (precision < 0 || written < limit) && *text; ++text) {
        if (precision >= 0) {
            const size_t length = std::wcrtomb(bytes, *text, &state);
            // A unit that the locale cannot convert makes the C library refuse the call itself.
            if (length == static_cast<size_t>(-1)) return true;
            written += length;
            if (written > limit) return true;
        }
        if (!IsText(static_cast<wint_t>(*text))) return false;
    }
    return true;
}

// Here every size of integer but the promoted `int` is one 64-bit integer.
static_assert(sizeof(long) == sizeof(long long) && sizeof(intmax_t) == sizeof(long long) &&
              sizeof(size_t) == sizeof(long long) && sizeof(ptrdiff_t) == sizeof(long long));

/// Reads the narrow text as far as the C library converts it into wide output: to its terminator
/// and, under a precision that is not negative, no more characters than the text has bytes in it.
/// Beyond the bytes that the C library measures it reads only those of the characters, so an
/// array under a precision needs no terminator.
bool IsText(const char* text, int precision) {
    if (!text) return true;
    const char* const measured =
        text + (precision < 0 ? std::strlen(text) : strnlen(text, size_t(precision)));
    std::mbstate_t state{};
    for (size_t characters = precision < 0 ? SIZE_MAX : size_t(measured - text);
         characters > 0 && *text; --characters) {
        wchar_t character = 0;
        const size_t known = text < measured ? size_t(measured - text) : 0;
        const size_t length = TakeMultibyte(text, known, SIZE_MAX, character, state);
        // A sequence that the locale refuses, or that the terminator cuts, makes the C library
        // refuse the call itself.
        if (length == kNoCharacter || length == kCutCharacter) return true;
        if (!IsText(static_cast<wint_t>(character))) return false;
        text += length;
    }
    return true;
}

/// Whether a text is text, where the output has the other width and so converts it; a text of the
/// output's own width is passed over.
template <class Char, class Text>
bool IsTextOfTheOtherWidth(const Text* text, int precision) {
    if constexpr (std::is_same_v<Char, Text>) {
        Keep(text);
        return true;
    } else {
        return IsText(text, precision);
    }
}

/// Reads the arguments of one conversion with the types that the C library reads for it, and
/// answers whether its text of the other width is text, as far as that can be asked of it.
template <class Char>
bool TakeArguments(const Conversion<Char>& conversion, va_list& arguments) {
    if (conversion.width.source == Count::kArgument) Keep(va_arg(arguments, int));
    int precision = conversion.precision.source == Count::kAbsent ? -1 : conversion.precision.value;
    if (conversion.precision.source == Count::kArgument) {
        precision = std::max(va_arg(arguments, int), -1);  // a negative one counts as none
    }
    const std::string_view size = conversion.size;
    switch (conversion.type) {
        case '%': return true;
        case 's':
            if (size == "l") {
                return IsTextOfTheOtherWidth<Char>(va_arg(arguments, const wchar_t*), precision);
            }
            return IsTextOfTheOtherWidth<Char>(va_arg(arguments, const char*), precision);
        case 'c': {
            if (size != "l") {
                Keep(va_arg(arguments, int));
                return true;
            }
            // Only narrow output converts a wide character; a narrow one is a byte of its own.
            const wint_t character = va_arg(arguments, wint_t);
            Keep(character);
            return std::is_same_v<Char, wchar_t> || IsText(character);
        }
        case 'p': Keep(va_arg(arguments, const void*)); return true;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // The C library reads a `long double` for "ll" as for "L", and ignores other sizes.
            if (size == "L" || size == "ll") {
                Keep(va_arg(arguments, long double));
            } else {
                Keep(va_arg(arguments, double));
            }
            return true;
        default:
            if (size.empty() || size == "h" || size == "hh") {
                Keep(va_arg(arguments, int));
            } else {
                Keep(va_arg(arguments, long long));
            }
            return true;
    }
}

template <class Char>
bool ArgumentsOfTheOtherWidthAreText(const Char* format, va_list arguments) {
    va_list rest;
    va_copy(rest, arguments);
    bool text = true;
    for (const Char* in = format; text && *in;) {
        if (*in++ != '%') continue;
        const auto conversion = TakeConversion(in, kTheCLibrarys);
        if (!conversion) break;  // a rewritten format has none that is refused
        text = TakeArguments(*conversion, rest);
    }
    va_end(rest);
    return text;
}

}  // namespace

bool WideArgumentsAreText(const char* format, va_list arguments) noexcept {
    return ArgumentsOfTheOtherWidthAreText(format, arguments);
}

bool NarrowArgumentsAreText(const wchar_t* format, va_list arguments) noexcept {
    return ArgumentsOfTheOtherWidthAreText(format, arguments);
}

}  // namespace VEK::OS::detail
