#pragma once

#include <cctype>
#include <climits>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string_view>
#include <type_traits>

#include "vek/platform/Types.h"

/// Operations on terminated texts of either character type.
namespace VEK::Objects::detail {

template <class T>
const T* OrEmpty(const T* text) {
    static constexpr T kEmpty = 0;
    return text ? text : &kEmpty;
}

/// The text up to its terminator or up to `limit` characters; nothing beyond either is read.
template <class T>
std::basic_string_view<T> Leading(const T* text, size_t limit) {
    size_t length = 0;
    while (length < limit && text[length]) ++length;
    return {text, length};
}

template <class T>
constexpr std::make_unsigned_t<T> Unsigned(T ch) {
    return static_cast<std::make_unsigned_t<T>>(ch);
}

/// The runtime's narrow classification is defined for byte values only.
template <class T>
constexpr bool IsClassifiable(T ch) {
    return Unsigned(ch) <= UCHAR_MAX;
}

template <class T>
bool IsSpace(T ch) {
    return IsClassifiable(ch) && std::isspace(static_cast<unsigned char>(ch));
}

template <class T>
T ToLower(T ch) {
    return IsClassifiable(ch) ? static_cast<T>(std::tolower(static_cast<unsigned char>(ch))) : ch;
}

template <class T>
T ToUpper(T ch) {
    return IsClassifiable(ch) ? static_cast<T>(std::toupper(static_cast<unsigned char>(ch))) : ch;
}

/// -1, 0 or 1 by the unsigned values of the folded characters. Null counts as the empty text.
template <class T, class Fold = std::identity>
int CompareTexts(const T* a, const T* b, Fold fold = {}) {
    for (a = OrEmpty(a), b = OrEmpty(b);; ++a, ++b) {
        const auto left = Unsigned<T>(fold(*a));
        const auto right = Unsigned<T>(fold(*b));
        if (left != right) return left < right ? -1 : 1;
        if (left == 0) return 0;
    }
}

struct HashedLength {
    unsigned hash = 0;
    size_t length = 0;
};

/// h = 31 h + c over the folded characters, with narrow ones signed on every processor.
template <class T, class Fold = std::identity>
HashedLength HashText(const T* text, Fold fold = {}) {
    using Unit = std::conditional_t<std::is_same_v<T, char>, signed char, T>;
    constexpr unsigned kMultiplier = 31;
    HashedLength result;
    for (text = OrEmpty(text); text[result.length]; ++result.length) {
        const auto unit = static_cast<Unit>(fold(text[result.length]));
        result.hash = result.hash * kMultiplier + static_cast<unsigned>(unit);
    }
    return result;
}

inline const char* Search(const char* text, const char* part) { return std::strstr(text, part); }
inline const wchar_t* Search(const wchar_t* text, const wchar_t* part) {
    return std::wcsstr(text, part);
}

inline const char* Search(const char* text, char ch) { return std::strchr(text, ch); }
inline const wchar_t* Search(const wchar_t* text, wchar_t ch) { return std::wcschr(text, ch); }

inline const char* SearchLast(const char* text, char ch) { return std::strrchr(text, ch); }
inline const wchar_t* SearchLast(const wchar_t* text, wchar_t ch) { return std::wcsrchr(text, ch); }

inline const char* SearchAny(const char* text, const char* set) { return std::strpbrk(text, set); }
inline const wchar_t* SearchAny(const wchar_t* text, const wchar_t* set) {
    return std::wcspbrk(text, set);
}

}  // namespace VEK::Objects::detail
