#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>

#include "vek/strings/KString.h"

namespace VEK::Objects::Testing {

using CharacterTypes = testing::Types<wchar_t, char>;

/// A string with each byte as one character, so that a typed test spells its texts once.
template <class T>
KStringOf<T> Make(std::string_view bytes) {
    std::basic_string<T> text;
    for (const unsigned char byte : bytes) text += static_cast<T>(byte);
    return {text.data(), text.size()};
}

template <class T>
std::string Bytes(const T* text, size_t length) {
    EXPECT_EQ(text[length], 0) << "no terminator";
    return {text, text + length};
}

inline constexpr char kInvalid[] = "<invalid>";

/// All of a string's characters as bytes, or `kInvalid`.
template <class T>
std::string Bytes(const BasicKString<T>& string) {
    return string.IsOK() ? Bytes(string.Buffer(), string.GetLen()) : kInvalid;
}

/// Switches the runtime to a UTF-8 locale for as long as it lives.
class Utf8Locale {
public:
    Utf8Locale() { EXPECT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, mPrevious.c_str()); }

private:
    std::string mPrevious = std::setlocale(LC_CTYPE, nullptr);
};

}  // namespace VEK::Objects::Testing
