#include "vek/os/detail/NativeFormat.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <type_traits>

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

}  // namespace VEK::OS::detail
