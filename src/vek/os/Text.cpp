#include "vek/os/Text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string_view>

#include "vek/os/detail/Multibyte.h"
#include "vek/platform/Unicode.h"
#include "vek/strings/detail/Text.h"

namespace VEK::OS {
namespace {

using Objects::detail::Leading;

constexpr size_t kUnlimited = static_cast<size_t>(-1);
using detail::kNotConvertible;

/// Copies and terminates as much of `count` characters as `size` holds; true when that is all.
template <class Char>
bool CopyWhatFits(Char* dst, size_t size, const Char* src, size_t count) {
    const size_t wanted = Leading(src, std::min(count, size)).size();
    const size_t copied = std::min(wanted, size - 1);
    std::char_traits<Char>::move(dst, src, copied);
    dst[copied] = 0;
    return copied == wanted;
}

template <class Char, class Error>
Error FailEmpty(Char* dst, Error error) {
    *dst = 0;
    return error;
}

template <class Char>
StringResult CopyOrCut(Char* dst, size_t size, const Char* src, size_t count = kMaxStringSize - 1) {
    if (!dst || size == 0) return kStringInvalidParameter;
    if (!src || size > kMaxStringSize || count >= kMaxStringSize) {
        return FailEmpty(dst, kStringInvalidParameter);
    }
    return CopyWhatFits(dst, size, src, count) ? kStringOk : kStringInsufficientBuffer;
}

template <class Char>
StringResult AppendOrCut(Char* dst, size_t size, const Char* src,
                         size_t count = kMaxStringSize - 1) {
    if (!dst || size > kMaxStringSize) return kStringInvalidParameter;
    const size_t length = Leading(dst, size).size();
    return CopyOrCut(dst + length, size - length, src, count);
}

template <class Char>
int CopyWhole(Char* dst, size_t size, const Char* src, size_t count = kUnlimited) {
    if (!dst || size == 0) return EINVAL;
    if (!src && count != 0) return FailEmpty(dst, EINVAL);
    if (!src) return FailEmpty(dst, 0);
    return CopyWhatFits(dst, size, src, count) ? 0 : FailEmpty(dst, ERANGE);
}

template <class Char>
int CopyCounted(Char* dst, size_t size, const Char* src, size_t count) {
    if (!dst && size == 0 && count == 0) return 0;
    if (count != kTruncate || !dst || size == 0 || !src) return CopyWhole(dst, size, src, count);
    return CopyWhatFits(dst, size, src, count) ? 0 : kTruncated;
}

template <class Char>
int AppendWhole(Char* dst, size_t size, const Char* src) {
    if (!dst || size == 0) return EINVAL;
    const size_t length = Leading(dst, size).size();
    const int error = CopyWhole(dst + length, size - length, src);
    return error == 0 ? 0 : FailEmpty(dst, error);
}

template <class Char>
Char* Duplicate(const Char* text) {
    if (!text) return nullptr;
    const size_t bytes = (std::char_traits<Char>::length(text) + 1) * sizeof(Char);
    void* const copy = std::malloc(bytes);
    return copy ? static_cast<Char*>(std::memcpy(copy, text, bytes)) : nullptr;
}

template <class Char>
Char* NextToken(Char* text, const Char* delimiters, Char** context) {
    if (!delimiters || !context) return nullptr;
    Char* token = text ? text : *context;
    if (!token) return nullptr;

    const std::basic_string_view<Char> set = delimiters;
    const auto isDelimiter = [set](Char c) { return set.find(c) != set.npos; };
    while (isDelimiter(*token)) ++token;
    Char* end = token;
    while (*end && !isDelimiter(*end)) ++end;
    *context = *end ? end + 1 : end;
    *end = 0;
    return end != token ? token : nullptr;
}

int StoreLength(size_t* count, size_t length) {
    if (count) *count = length;
    return count && length != kNotConvertible ? 0 : -1;
}

}  // namespace

StringResult StringCchCopyW(wchar_t* dst, size_t size, const wchar_t* src) {
    return CopyOrCut(dst, size, src);
}

StringResult StringCchCopyA(char* dst, size_t size, const char* src) {
    return CopyOrCut(dst, size, src);
}

StringResult StringCchCopyNW(wchar_t* dst, size_t size, const wchar_t* src, size_t count) {
    return CopyOrCut(dst, size, src, count);
}

StringResult StringCchCopyNA(char* dst, size_t size, const char* src, size_t count) {
    return CopyOrCut(dst, size, src, count);
}

StringResult StringCchCatW(wchar_t* dst, size_t size, const wchar_t* src) {
    return AppendOrCut(dst, size, src);
}

StringResult StringCchCatA(char* dst, size_t size, const char* src) {
    return AppendOrCut(dst, size, src);
}

StringResult StringCchCatNW(wchar_t* dst, size_t size, const wchar_t* src, size_t count) {
    return AppendOrCut(dst, size, src, count);
}

StringResult StringCchCatNA(char* dst, size_t size, const char* src, size_t count) {
    return AppendOrCut(dst, size, src, count);
}

int strcpy_s(char* dst, size_t size, const char* src) { return CopyWhole(dst, size, src); }

int wcscpy_s(wchar_t* dst, size_t size, const wchar_t* src) { return CopyWhole(dst, size, src); }

int strncpy_s(char* dst, size_t size, const char* src, size_t count) {
    return CopyCounted(dst, size, src, count);
}

int wcsncpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count) {
    return CopyCounted(dst, size, src, count);
}

int strcat_s(char* dst, size_t size, const char* src) { return AppendWhole(dst, size, src); }

int wcscat_s(wchar_t* dst, size_t size, const wchar_t* src) { return AppendWhole(dst, size, src); }

int wmemcpy_s(wchar_t* dst, size_t size, const wchar_t* src, size_t count) {
    if (count == 0) return 0;
    if (!dst) return EINVAL;
    if (!src || count > size) {
        std::wmemset(dst, 0, size);
        return src ? ERANGE : EINVAL;
    }
    std::wmemmove(dst, src, count);
    return 0;
}

char* strdup(const char* text) { return Duplicate(text); }

wchar_t* wcsdup(const wchar_t* text) { return Duplicate(text); }

double wtof(const wchar_t* text) { return text ? std::wcstod(text, nullptr) : 0; }

int wtoi(const wchar_t* text) {
    if (!text) return 0;
    return static_cast<int>(std::clamp<long>(std::wcstol(text, nullptr, 10), INT_MIN, INT_MAX));
}

int clower(const char* src, char* dst, size_t size) {
    if (!src || !dst) return -1;
    const size_t length = std::strlen(src);
    if (length >= size) return -1;
    std::transform(src, src + length + 1, dst,
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return 0;
}

int wcslwr(wchar_t* text, size_t size) {
    if (!text || size == 0) return EINVAL;
    const size_t length = Leading(text, size).size();
    if (length == size) return FailEmpty(text, EINVAL);
    std::transform(text, text + length, text,
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return 0;
}

int wcsicmp(const wchar_t* a, const wchar_t* b) { return wcsnicmp(a, b, kUnlimited); }

int wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count) {
    if (!a || !b) return INT_MAX;
    for (size_t i = 0; i < count; ++i) {
        const auto difference = static_cast<int>(std::towlower(a[i]) - std::towlower(b[i]));
        if (difference != 0 || a[i] == 0) return difference;
    }
    return 0;
}

char* strtok(char* text, const char* delimiters, char** context) {
    return NextToken(text, delimiters, context);
}

wchar_t* wcstok(wchar_t* text, const wchar_t* delimiters, wchar_t** context) {
    return NextToken(text, delimiters, context);
}

int mbstowcslen(size_t* count, const char* src, size_t n) {
    if (!src) return StoreLength(count, kNotConvertible);
    const size_t length = Leading(src, n).size();
    const detail::Decoded decoded = detail::DecodeBytes(src, length, nullptr, kUnlimited);
    return StoreLength(count, decoded.valid ? decoded.units : kNotConvertible);
}

int wcstombslen(size_t* count, const wchar_t* src, size_t n) {
    return StoreLength(count, src ? detail::EncodeWide(Leading(src, n), nullptr) : kNotConvertible);
}

int mbstowcs(size_t* converted, wchar_t* dst, size_t dstSize, const char* src, size_t count) {
    if (converted) *converted = 0;
    if ((dst == nullptr) != (dstSize == 0)) return EINVAL;
    const auto fail = [dst](int error) { return dst ? FailEmpty(dst, error) : error; };
    if (!src) return fail(EINVAL);

    const size_t limit = dst ? std::min(count, dstSize - 1) : kUnlimited;
    // The count and the room are of units, not bytes: no byte past the one in hand is known. Only
    // a room that ends before the count asks whether the text goes on past it.
    const detail::Decoded decoded = detail::DecodeText(src, dst, limit, limit < count);
    if (!decoded.valid) return fail(decoded.outOfMemory ? ENOMEM : EILSEQ);
    const bool outOfRoom = limit < count && decoded.more;
    if (outOfRoom && count != kTruncate) return fail(ERANGE);

    if (dst) dst[decoded.units] = 0;
    if (converted) *converted = decoded.units + 1;
    return outOfRoom ? kTruncated : 0;
}

}  // namespace VEK::OS
