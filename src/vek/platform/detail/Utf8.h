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

}  // namespace VEK::Platform::detail
