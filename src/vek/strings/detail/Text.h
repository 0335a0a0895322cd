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
inline std::string_view Leading(const char* text, size_t limit) {
    return {text, strnlen(text, limit)};
}
inline std::wstring_view Leading(const wchar_t* text, size_t limit) {
    return {text, wcsnlen(text, limit)};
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

/// Whether two terminated texts are the same, by the runtime's vectorised comparison.
inline bool SameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
inline bool SameText(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b) == 0; }

/// -1, 0 or 1 by the unsigned values of the folded characters. Null counts as the empty text.
///
/// Equal texts are the common answer, so they go through the runtime's comparison first; after
/// that only characters that differ are folded. `strcmp` orders bytes as `unsigned char`, which
/// is this order, but `wcscmp` orders by the signed value, so for wide text it only tells equal.
template <class T, class Fold = std::identity>
int CompareTexts(const T* a, const T* b, Fold fold = {}) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    if constexpr (std::is_same_v<T, char> && std::is_same_v<Fold, std::identity>) {
        const int order = std::strcmp(a, b);
        return (order > 0) - (order < 0);
    }
    if (SameText(a, b)) return 0;
    for (;; ++a, ++b) {
        if (*a == *b) {
            if (*a == 0) return 0;
            continue;
        }
        // A fold gives 0 for the terminator alone, so two folds that agree end nothing.
        const auto left = Unsigned<T>(fold(*a));
        const auto right = Unsigned<T>(fold(*b));
        if (left != right) return left < right ? -1 : 1;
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

/// The first `part` in the text up to its first terminator, as an index into `text`, or npos.
///
/// The whole text is searched, which needs no pass to find the terminator, and an answer is
/// checked afterwards: a terminator before it hides it and all that follows, and the part, being
/// terminated, holds none itself.
template <class T>
size_t SearchVisible(std::basic_string_view<T> text, std::basic_string_view<T> part) {
    const size_t found = text.find(part);
    if (found == text.npos || !std::char_traits<T>::find(text.data(), found, T())) return found;
    return text.npos;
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
