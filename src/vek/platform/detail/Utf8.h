#pragma once

#include <cstddef>

namespace VEK::Platform::detail {

/// One UTF-8 character as it was read.
struct Utf8Character {
    char32_t codePoint = 0;
    /// The character's bytes when it is whole; otherwise the longest beginning of one, at least 1.
    size_t length = 1;
    bool isWhole = false;
};

/// Reads the character at `bytes`, of which at most `size` (at least 1) may be read. It is whole
/// when it is well formed: no overlong form, no surrogate, nothing beyond U+10FFFF. The bytes are
/// read in order, up to the first that the character cannot have, so a terminated text may pass
/// `SIZE_MAX`: its terminator is no trail byte.
inline Utf8Character ReadUtf8(const unsigned char* bytes, size_t size) {
    const unsigned lead = bytes[0];
    if (lead < 0x80) return {lead, 1, true};
    if (lead < 0xC2 || lead > 0xF4) return {};

    // The second byte's range rules out overlong forms, surrogates and values beyond U+10FFFF.
    unsigned lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    const size_t length = 2 + (lead >= 0xE0 ? 1 : 0) + (lead >= 0xF0 ? 1 : 0);
    char32_t codePoint = lead & (0x3Fu >> (length - 1));
    for (size_t at = 1; at < length; ++at) {
        if (at >= size) return {0, at, false};
        const unsigned trail = bytes[at];
        if (trail < lowest || trail > highest) return {0, at, false};
        codePoint = codePoint << 6 | (trail & 0x3Fu);
        lowest = 0x80;
        highest = 0xBF;
    }
    return {codePoint, length, true};
}

/// Writes the bytes of `codePoint`, which has room for four, and answers how many they are. A
/// surrogate or a value beyond U+10FFFF is written as U+FFFD. Each length has a straight path of
/// its own, which keeps a loop around it predictable.
[[gnu::always_inline]] inline size_t WriteUtf8(char32_t codePoint, char* out) {
    const auto trail = [](char32_t bits) { return static_cast<char>(0x80 | (bits & 0x3F)); };
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | codePoint >> 6);
        out[1] = trail(codePoint);
        return 2;
    }
    if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
        out[0] = static_cast<char>(0xF0 | codePoint >> 18);
        out[1] = trail(codePoint >> 12);
        out[2] = trail(codePoint >> 6);
        out[3] = trail(codePoint);
        return 4;
    }
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
    out[0] = static_cast<char>(0xE0 | codePoint >> 12);
    out[1] = trail(codePoint >> 6);
    out[2] = trail(codePoint);
    return 3;
}

}  // namespace VEK::Platform::detail
