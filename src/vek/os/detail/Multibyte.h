#pragma once

#include <algorithm>
#include <cstddef>
#include <cwchar>

namespace VEK::OS::detail {

/// What `TakeMultibyte` answers for bytes that are no character of the locale, and for a character
/// that the bound or a terminator cuts: the runtime's own answers.
inline constexpr size_t kNoCharacter = static_cast<size_t>(-1);
inline constexpr size_t kCutCharacter = static_cast<size_t>(-2);

/// Converts the character of the current locale that starts at `bytes`, which is not the
/// terminator, and answers how many bytes it takes. The first `known` bytes are there to be read
/// and hold no terminator, so the runtime is given them at once; past them it is given one byte at
/// a time, so that no byte past the character is read, nor past `size` bytes or a terminator.
inline size_t TakeMultibyte(const char* bytes, size_t known, size_t size, wchar_t& character,
                            std::mbstate_t& state) {
    for (size_t given = 0, next = std::max<size_t>(known, 1); given < size; next = 1) {
        if (given > 0 && bytes[given] == 0) break;
        const size_t step = std::mbrtowc(&character, bytes + given, next, &state);
        if (step == kNoCharacter) return kNoCharacter;
        if (step != kCutCharacter) return given + step;
        given += next;
    }
    return kCutCharacter;
}

}  // namespace VEK::OS::detail
