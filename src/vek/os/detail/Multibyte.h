#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cwchar>

namespace VEK::OS::detail {

/// What `TakeMultibyte` answers for bytes that are no character of the locale, and for a character
/// that the bound or a terminator cuts: the runtime's own answers.
inline constexpr size_t kNoCharacter = static_cast<size_t>(-1);
inline constexpr size_t kCutCharacter = static_cast<size_t>(-2);

/// How far the runtime's UTF-8 reads the character at `bytes`: its lead byte, and then as many
/// trail bytes as the lead byte calls for, up to the first that is none (which it reads too, and
/// finds the character cut or ill-formed), within `size` bytes. 1 for a lead byte of no character
/// or of a long form, which is then read a byte at a time.
inline size_t Utf8Reach(const char* bytes, size_t size) {
    const unsigned lead = static_cast<unsigned char>(bytes[0]);
    const size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    size_t reach = 1;
    while (reach < std::min(length, size) &&
           (static_cast<unsigned char>(bytes[reach]) & 0xC0) == 0x80) {
        ++reach;
    }
    return reach;
}

/// Converts the character of the current locale that starts at `bytes`, which is not the
/// terminator, and answers how many bytes it takes. The first `known` bytes are there to be read
/// and hold no terminator, so the runtime is given them at once; past them it is given what its
/// UTF-8 would read of the character, or in another encoding one byte at a time, so that no byte
/// past the character is read, nor past `size` bytes or a terminator.
inline size_t TakeMultibyte(const char* bytes, size_t known, size_t size, wchar_t& character,
                            std::mbstate_t& state) {
    // Of the runtime's encodings, only UTF-8 takes six bytes a character.
    constexpr size_t kUtf8LongestCharacter = 6;
    size_t next = known;
    if (next == 0) next = MB_CUR_MAX == kUtf8LongestCharacter ? Utf8Reach(bytes, size) : 1;
    for (size_t given = 0; given < size; next = 1) {
        if (given > 0 && bytes[given] == 0) break;
        const size_t step = std::mbrtowc(&character, bytes + given, next, &state);
        if (step == kNoCharacter) return kNoCharacter;
        if (step != kCutCharacter) return given + step;
        given += next;
    }
    return kCutCharacter;
}

}  // namespace VEK::OS::detail
