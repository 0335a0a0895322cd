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

/// A set of ASCII characters, asked in one step.
class CharacterSet {
public:
    constexpr explicit CharacterSet(std::string_view set) {
        for (const char c : set) {
            const auto code = static_cast<unsigned char>(c);
            mBits[code / 64] |= std::uint64_t{1} << (code % 64);
        }
    }

    constexpr bool Has(char c) const { return HasCode(static_cast<unsigned char>(c)); }
    constexpr bool Has(wchar_t c) const { return HasCode(static_cast<std::uint32_t>(c)); }

private:
    constexpr bool HasCode(std::uint32_t code) const {
        return code < 128 && (mBits[code / 64] >> (code % 64) & 1) != 0;
    }

    std::uint64_t mBits[2] = {};
};

constexpr CharacterSet kFlags("-+ #0");
constexpr CharacterSet kTextTypes("scSC");
constexpr CharacterSet kOtherTypes("diuxXofFeEgGaAp%");

template <class Char>
bool IsDigit(Char c) {
    return c >= '0' && c <= '9';
}

/// Reads a size prefix and answers it in the C library's spelling. A prefix is read before those
/// that are its beginning.
template <class Char>
std::string_view TakeSize(const Char*& in) {
    const auto take = [&in](size_t length, std::string_view native) {
        in += length;
        return native;
    };
    switch (*in) {
        case 'I':
            if (in[1] == '6' && in[2] == '4') return take(3, "ll");
            if (in[1] == '3' && in[2] == '2') return take(3, "");
            return take(1, "z");
        case 'l': return in[1] == 'l' ? take(2, "ll") : take(1, "l");
        case 'h': return in[1] == 'h' ? take(2, "hh") : take(1, "h");
        case 'w': return take(1, "l");
        case 'L': return take(1, "L");
        case 'j': return take(1, "j");
        case 'z': return take(1, "z");
        case 't': return take(1, "t");
        default: return "";
    }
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
    bool rewritten = false;  // whether the C library spells the size or the type otherwise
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
    while (kFlags.Has(*in)) ++in;
    if (!TakeCount(in, conversion.width)) return {};
    if (*in == '.') {
        ++in;
        conversion.precision = {Count::kWritten, 0};
        if (!TakeCount(in, conversion.precision)) return {};
    }
    conversion.layout = {start, in};
    const Char* const writtenSize = in;
    conversion.size = TakeSize(in);
    const std::basic_string_view<Char> written(writtenSize, in);
    const Char writtenType = conversion.type = *in;
    if (kTextTypes.Has(conversion.type)) {
        const bool ownWidth = conversion.type == 's' || conversion.type == 'c';
        const bool wide = conversion.size.empty() && dialect == kOurs
                              ? ownWidth == std::is_same_v<Char, wchar_t>
                              : conversion.size == "l";
        conversion.size = wide ? "l" : "";
        conversion.type = conversion.type == 's' || conversion.type == 'S' ? 's' : 'c';
    } else if (!kOtherTypes.Has(conversion.type)) {
        return {};
    }
    conversion.rewritten =
        writtenType != conversion.type || !std::ranges::equal(written, conversion.size);
    ++in;
    return conversion;
}

/// What one reading of a format found, as bits: held in one word, which the caller reads whole.
enum FormatScan : unsigned {
    kRefused = 0,
    kValid = 1,
    kRewritten = 2,  // the C library spells some conversion otherwise
    kNeedsWalk = 4
};

template <class Char>
bool TakesTheOtherWidth(const Conversion<Char>& conversion);

/// Reads the format once, and writes it in the C library's spelling to `out` unless it is null.
template <class Char>
unsigned ReadFormat(const Char* in, Char* out) {
    unsigned scan = kValid;
    for (;;) {
        const Char c = *in++;
        if (out) *out++ = c;
        if (c == 0) return scan;
        if (c != '%') continue;
        const auto conversion = TakeConversion(in, kOurs);
        if (!conversion) return kRefused;
        if (conversion->rewritten) scan |= kRewritten;
        if (TakesTheOtherWidth(*conversion)) scan |= kNeedsWalk;
        if (out) {
            out = std::ranges::copy(conversion->layout, out).out;
            out = std::ranges::copy(conversion->size, out).out;
            *out++ = conversion->type;
        }
    }
}

/// Whether a conversion takes text or a character of the other width than the output's, which
/// the C library converts and so the walk of the arguments checks. A narrow character in wide
/// output is a byte of its own.
template <class Char>
bool TakesTheOtherWidth(const Conversion<Char>& conversion) {
    if (std::is_same_v<Char, char>) {
        return conversion.size == "l" && (conversion.type == 's' || conversion.type == 'c');
    }
    return conversion.size.empty() && conversion.type == 's';
}

}  // namespace

template <class Char>
NativeFormat<Char>::NativeFormat(const Char* format) noexcept {
    if (!format) return;
    // A conversion has at least two characters and gains at most one. A short wide format, where
    // the C library spells `%s` and `%c` otherwise, is read and written in one pass; any other is
    // copied only where the C library spells it otherwise.
    const size_t size = std::char_traits<Char>::length(format) * 3 / 2 + 1;
    const bool writeAtOnce = std::is_same_v<Char, wchar_t> && size <= kInline;
    Char* text =
        writeAtOnce ? mBuffer.emplace(size, typename Buffer::ForOverwrite()).Data() : nullptr;
    const unsigned scan = ReadFormat(format, text);
    if ((scan & kValid) == 0) return;
    mNeedsWalk = (scan & kNeedsWalk) != 0;
    if ((scan & kRewritten) == 0) {
        mText = format;
        return;
    }
    if (!text) {
        try {
            text = mBuffer.emplace(size, typename Buffer::ForOverwrite()).Data();
        } catch (const std::bad_alloc&) {
            return;  // the formatting functions tell of every failure by their result
        }
        if (!text) return;
        ReadFormat(format, text);
    }
    mText = text;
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

/// Whether the characters that the C library converted are text.
bool AreText(const wchar_t* characters, size_t count) {
    return std::all_of(characters, characters + count,
                       [](wchar_t c) { return IsText(static_cast<wint_t>(c)); });
}

/// Of the C library's encodings, only UTF-8 takes six bytes a character.
constexpr size_t kUtf8LongestCharacter = 6;

/// In UTF-8, our own decoder stands in for the C library's where it gives the same characters: it
/// reads the characters one at a time, as far as the C library converts them and no further than
/// it, and a text that is no UTF-8 is the C library's to refuse. True unless a lead byte of a value
/// beyond U+10FFFF may follow, where only the C library's own call tells.
bool IsUtf8Text(const char* text, int precision) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t left = precision < 0 ? SIZE_MAX : static_cast<size_t>(precision); left > 0;
         --left) {
        const unsigned lead = *bytes;
        if (lead == 0) return true;
        if (lead < 0x80) {
            ++bytes;
            continue;
        }
        if (lead >= 0xF4) return false;
        const auto read = Platform::detail::ReadUtf8(bytes, SIZE_MAX);
        if (!read.isWhole) return true;
        bytes += read.length;
    }
    return true;
}

/// Converts the narrow text with the very call that the C library's wide output makes of it, so
/// that it reads what that reads: under a precision that is not negative, that many characters
/// at once into an array of as many; otherwise to its terminator. Where the call refuses the text,
/// the C library refuses the format itself.
bool IsText(const char* text, int precision) {
    if (!text || precision == 0) return true;
    if (MB_CUR_MAX == kUtf8LongestCharacter && IsUtf8Text(text, precision)) return true;
    std::mbstate_t state{};
    constexpr size_t kChunk = 256;
    if (precision > 0) {
        try {
            using Characters = Objects::SmallBuffer<wchar_t, kChunk>;
            Characters characters(static_cast<size_t>(precision), Characters::ForOverwrite());
            if (!characters) return false;
            const size_t count =
                std::mbsrtowcs(characters.Data(), &text, characters.Count(), &state);
            return count == static_cast<size_t>(-1) || AreText(characters.Data(), count);
        } catch (const std::bad_alloc&) {
            return false;  // as the C library, which allocates as much
        }
    }
    wchar_t characters[kChunk];
    for (size_t count = kChunk; text && count == kChunk;) {
        // A call that stops short of its count and of the terminator has met a sequence that the
        // terminator cuts, which the C library drops or refuses.
        count = std::mbsrtowcs(characters, &text, kChunk, &state);
        if (count == static_cast<size_t>(-1)) return true;
        if (!AreText(characters, count)) return false;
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
