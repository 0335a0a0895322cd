#include "vek/os/detail/NativeFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>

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
std::string_view TakeSize(const Char*& in) {
    const auto size = std::ranges::find_if(kSizePrefixes, [in](const SizePrefix& prefix) {
        return std::ranges::all_of(prefix.written,
                                   [at = in](char c) mutable { return c == *at++; });
    });
    in += size->written.size();
    return size->native;
}

/// Rewrites what follows a '%'. False when it is no conversion that we allow.
template <class Char>
bool RewriteConversion(const Char*& in, Char*& out) {
    while (IsOneOf(*in, "0123456789.*+-# ")) *out++ = *in++;
    std::string_view size = TakeSize(in);
    Char type = *in++;
    if (IsOneOf(type, "scSC")) {
        const bool ownWidth = IsOneOf(type, "sc");
        const bool wide = size.empty() ? ownWidth == std::is_same_v<Char, wchar_t> : size == "l";
        size = wide ? "l" : "";
        type = IsOneOf(type, "sS") ? 's' : 'c';
    } else if (!IsOneOf(type, "diuxXofFeEgGaAp%")) {
        return false;
    }
    out = std::ranges::copy(size, out).out;
    *out++ = type;
    return true;
}

template <class Char>
bool Rewrite(const Char* in, Char* out) {
    while (const Char c = *out++ = *in++) {
        if (c == '%' && !RewriteConversion(in, out)) return false;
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

bool IsText(wint_t unit) { return static_cast<char32_t>(unit) <= Platform::kLastCodePoint; }

/// Reads the wide text as far as the C library would: to its terminator, and at most `precision`
/// units when that is not negative, since each unit gives at least one byte.
bool IsText(const wchar_t* text, int precision) {
    if (!text) return true;
    for (int i = 0; (precision < 0 || i < precision) && text[i]; ++i) {
        if (!IsText(static_cast<wint_t>(text[i]))) return false;
    }
    return true;
}

template <class T>
void Skip(va_list& arguments) {
    va_arg(arguments, T);
}

struct ArgumentSize {
    std::string_view size;
    void (*skip)(va_list&);
};

/// The C library's size prefixes of numbers and what each reads. "h" and "hh" read an `int`, to
/// which their arguments are promoted; the empty one ends every search.
constexpr ArgumentSize kIntegerSizes[] = {{"l", Skip<long>},      {"ll", Skip<long long>},
                                          {"j", Skip<intmax_t>},  {"z", Skip<size_t>},
                                          {"t", Skip<ptrdiff_t>}, {"", Skip<int>}};
constexpr ArgumentSize kFloatingSizes[] = {{"L", Skip<long double>}, {"", Skip<double>}};

void SkipNumber(std::span<const ArgumentSize> sizes, std::string_view size, va_list& arguments) {
    const auto found = std::ranges::find_if(sizes, [size](const ArgumentSize& known) {
        return known.size == size || known.size.empty();
    });
    found->skip(arguments);
}

/// Takes the argument of one conversion, whose size prefix `size` has been rewritten to the C
/// library's, and answers whether it is text, as far as that can be asked of it.
bool TakeArgument(std::string_view size, char type, int precision, va_list& arguments) {
    const bool wide = size == "l";
    switch (type) {
        case 's':
            if (wide) return IsText(va_arg(arguments, const wchar_t*), precision);
            Skip<const char*>(arguments);
            return true;
        case 'c':
            if (wide) return IsText(va_arg(arguments, wint_t));
            Skip<int>(arguments);
            return true;
        case 'p': Skip<void*>(arguments); return true;
        case '%': return true;
        default: break;
    }
    using Sizes = std::span<const ArgumentSize>;
    SkipNumber(IsOneOf(type, "fFeEgGaA") ? Sizes(kFloatingSizes) : Sizes(kIntegerSizes), size,
               arguments);
    return true;
}

}  // namespace

bool WideArgumentsAreText(const char* format, va_list arguments) noexcept {
    va_list rest;
    va_copy(rest, arguments);
    bool text = true;
    for (const char* in = format; text && *in;) {
        if (*in++ != '%') continue;
        int precision = -1;
        for (bool inPrecision = false; IsOneOf(*in, "0123456789.*+-# "); ++in) {
            if (*in == '.') {
                inPrecision = true;
                precision = 0;
            } else if (*in == '*') {
                const int value = va_arg(rest, int);
                if (inPrecision) precision = value;
            } else if (inPrecision && *in >= '0' && *in <= '9') {
                precision = precision * 10 + (*in - '0');
            }
        }
        const std::string_view size = TakeSize(in);
        text = TakeArgument(size, *in++, precision, rest);
    }
    va_end(rest);
    return text;
}

}  // namespace VEK::OS::detail
