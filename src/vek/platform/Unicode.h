#pragma once

#include <cerrno>
#include <string_view>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

// Wide text holds one UTF-16 code unit in each `wchar_t`. Conversions into it make surrogate pairs;
// conversions out of it join them, and also accept a whole code point above U+FFFF. A name for the
// system is never made of a replacement: a unit with no UTF-8 form, or bytes that are not UTF-8,
// would name something else.

namespace VEK::Platform {

/// Stands in for malformed text.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Beyond it no value is a character, and UTF-8 has no bytes for it.
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

/// Removes the first character from `text`, which must not be empty. An unpaired surrogate comes
/// back as it is.
VEK_API inline char32_t TakeCodePoint(std::wstring_view& text) noexcept {
    constexpr char32_t kFirstHigh = 0xD800;
    constexpr char32_t kFirstLow = 0xDC00;
    constexpr char32_t kLastLow = 0xDFFF;
    constexpr int kBits = 10;
    const auto first = static_cast<char32_t>(text.front());
    text.remove_prefix(1);
    if (first < kFirstHigh || first >= kFirstLow || text.empty()) return first;
    const auto second = static_cast<char32_t>(text.front());
    if (second < kFirstLow || second > kLastLow) return first;
    text.remove_prefix(1);
    return 0x10000 + ((first - kFirstHigh) << kBits) + (second - kFirstLow);
}

/// Writes the one or two code units of a character and answers how many they are.
VEK_API size_t EncodeUtf16(char32_t codePoint, wchar_t (&units)[2]) noexcept;

/// Answers how many bytes `text` takes as UTF-8, and writes as many of them as fit in `size`. No
/// terminator is added. An unpaired surrogate becomes U+FFFD.
VEK_API size_t WideToUtf8(std::wstring_view text, char* out = nullptr, size_t size = 0) noexcept;

/// Answers how many code units the UTF-8 `text` takes, and writes as many of them as fit in
/// `size`. No terminator is added. Each malformed sequence becomes U+FFFD.
VEK_API size_t Utf8ToWide(std::string_view text, wchar_t* out = nullptr, size_t size = 0) noexcept;

/// Whether `text` is well-formed UTF-8, so that its wide form stands for these bytes alone.
VEK_API bool IsUtf8(std::string_view text) noexcept;

/// A wide path or name as the system takes it: UTF-8, terminated, and made without allocating.
class VEK_API NativeName {
public:
    /// The system's longest path, terminator included.
    static constexpr size_t kCapacity = 4096;

    explicit NativeName(const wchar_t* text) noexcept;
    explicit NativeName(std::wstring_view text) noexcept;

    /// Null when the text was refused.
    const char* Text() const { return mValid ? mBytes : nullptr; }

    /// 0, or why the text was refused: `EINVAL` for null or for a counted text that holds U+0000
    /// (which the system would read as its end, and so as a shorter name), `EILSEQ` for a unit
    /// with no UTF-8 form (a lone surrogate, or a value beyond U+10FFFF), `ENAMETOOLONG` for more
    /// than the system takes.
    int Error() const { return mValid ? 0 : static_cast<unsigned char>(mBytes[0]); }

private:
    void Convert(std::wstring_view text);
    void Refuse(int error);

    // The layout that hosts built against earlier versions inline. A refused name keeps no text,
    // so its first byte holds why. The constructors write only the bytes that they use: past the
    // terminator the bytes are never read, and filling them would cost more than the conversion.
    char mBytes[kCapacity];
    bool mValid = false;
};

}  // namespace VEK::Platform
