#include "vek/os/detail/Multibyte.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "vek/memory/SmallBuffer.h"
#include "vek/platform/Unicode.h"

namespace VEK::OS::detail {
namespace {

/// Of the C library's encodings, only UTF-8 takes six bytes a character.
constexpr size_t kUtf8LongestCharacter = 6;

/// Characters converted by one bulk call.
constexpr size_t kChunk = 256;

constexpr size_t kRefused = static_cast<size_t>(-1);
constexpr size_t kCut = static_cast<size_t>(-2);

bool IsUtf8Locale() { return MB_CUR_MAX == kUtf8LongestCharacter; }

/// Writes code units while they fit in the limit; a null `out` only counts them.
class UnitWriter {
public:
    UnitWriter(wchar_t* out, size_t limit) : mOut(out), mLimit(limit) {}

    size_t Units() const { return mUnits; }

    /// False, writing nothing, when the character does not fit.
    bool Put(char32_t character) {
        const size_t count = character > 0xFFFF ? 2 : 1;
        if (count > mLimit - mUnits) return false;
        if (mOut) {
            wchar_t units[2];
            Platform::EncodeUtf16(character, units);
            std::copy_n(units, count, mOut + mUnits);
        }
        mUnits += count;
        return true;
    }

private:
    wchar_t* mOut;
    size_t mLimit;
    size_t mUnits = 0;
};

/// How many bytes from `bytes` on, within `count`, are ASCII, reading eight at a time.
size_t AsciiRun(const unsigned char* bytes, size_t count) {
    size_t run = 0;
    for (; run + 8 <= count; run += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + run, 8);
        if (word & 0x8080808080808080u) break;
    }
    while (run < count && bytes[run] < 0x80) ++run;
    return run;
}

/// Writes one character of more than one byte as one or two units, where they fit.
template <bool kWrite>
bool PutUtf8Character(char32_t character, wchar_t* out, size_t limit, size_t& units) {
    if (character <= 0xFFFF) {
        if (kWrite) out[units] = static_cast<wchar_t>(character);
        ++units;
        return true;
    }
    if (limit - units < 2) return false;
    if (kWrite) {
        out[units] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
        out[units + 1] = static_cast<wchar_t>(0xDC00 + (character & 0x3FF));
    }
    units += 2;
    return true;
}

template <bool kWrite>
Decoded DecodeUtf8Bytes(const unsigned char* bytes, size_t size, wchar_t* out, size_t limit) {
    size_t at = 0;
    size_t units = 0;
    while (at < size) {
        if (units == limit) return {.units = units, .more = true};
        const size_t run = AsciiRun(bytes + at, std::min(size - at, limit - units));
        if (run > 0) {
            if (kWrite) std::copy_n(bytes + at, run, out + units);
            units += run;
            at += run;
            continue;
        }
        const auto read = Platform::detail::ReadUtf8(bytes + at, size - at);
        if (!read.isWhole) return {.valid = false};
        if (!PutUtf8Character<kWrite>(read.codePoint, out, limit, units)) {
            return {.units = units, .more = true};
        }
        at += read.length;
    }
    return {.units = units};
}

/// Reads the terminated UTF-8 text one byte at a time, as the C library's UTF-8 does.
template <bool kWrite>
Decoded DecodeUtf8Text(const unsigned char* bytes, wchar_t* out, size_t limit, bool askMore) {
    size_t at = 0;
    size_t units = 0;
    while (units < limit) {
        const unsigned lead = bytes[at];
        if (lead - 1u < 0x7Fu) {
            if (kWrite) out[units] = static_cast<wchar_t>(lead);
            ++units;
            ++at;
            continue;
        }
        if (lead == 0) return {.units = units};
        const auto read = Platform::detail::ReadUtf8(bytes + at, SIZE_MAX);
        if (!read.isWhole) return {.valid = false};
        if (!PutUtf8Character<kWrite>(read.codePoint, out, limit, units)) {
            return {.units = units, .more = true};
        }
        at += read.length;
    }
    return {.units = units, .more = askMore && bytes[at] != 0};
}

/// Writes the characters that a bulk call gave while they fit; false for a value beyond U+10FFFF.
/// `full` tells whether one did not fit.
bool PutCharacters(const wchar_t* characters, size_t count, UnitWriter& out, bool& full) {
    for (size_t i = 0; i < count && !full; ++i) {
        const auto character = static_cast<char32_t>(characters[i]);
        if (character > Platform::kLastCodePoint) return false;
        full = !out.Put(character);
    }
    return true;
}

/// An array for the characters of a bulk call. Where a call gives none, the C library looks at
/// the unit before the array to see whether it gave the terminator, so a unit that is none
/// stands there.
template <size_t kInline>
class CharacterArray {
public:
    explicit CharacterArray(size_t count) : mUnits(count + 1, typename Buffer::ForOverwrite()) {
        if (mUnits) mUnits[0] = L'?';
    }

    explicit operator bool() const { return static_cast<bool>(mUnits); }
    wchar_t* Data() { return mUnits.Data() + 1; }

private:
    using Buffer = Objects::SmallBuffer<wchar_t, kInline + 1>;
    Buffer mUnits;
};

/// Whether the C library finds the `size` bytes, taken from `state` on, ill-formed or ending in a
/// character that they cut. Each step is given every byte left, so a -2 says that the end cuts.
bool IsIllFormedOrCut(const char* bytes, size_t size, std::mbstate_t state) {
    bool tookNothing = false;
    while (size > 0) {
        wchar_t character = 0;
        size_t length = std::mbrtowc(&character, bytes, size, &state);
        if (length == kRefused || length == kCut) return true;
        if (length == 0) {
            // The second character of a code of two comes from the state and takes no byte; a
            // decoder that keeps giving it is left with a fresh state. Never two steps that take
            // nothing at one place.
            if (tookNothing) return false;
            state = {};
        }
        tookNothing = length == 0;
        bytes += length;
        size -= length;
    }
    return false;
}

/// Converts `size` bytes that are all there to be read and hold no terminator, from `state` on.
/// The room for the characters never ends a call, since a decoder that ends a code of two
/// characters between two calls gives the second one twice. The bytes go in by pieces that each
/// give a character, since a call that gives none while a decoder holds one back aborts; the last
/// few go in with a terminator after them, which flushes a character that a decoder holds back.
Decoded DecodeLocaleBytes(const char* bytes, size_t size, std::mbstate_t& state, UnitWriter& out) {
    constexpr size_t kPiece = kChunk;
    constexpr size_t kTail = 32;
    // A byte gives at most four characters (TSCII), and the state may hold those of one more.
    constexpr size_t kMostOfAByte = 4;
    constexpr size_t kRoom = kMostOfAByte * (kPiece + 1);
    CharacterArray<kRoom> characters(kRoom);
    bool full = false;
    const char* at = bytes;
    const char* const end = bytes + size;
    // Even where every character is said to be one byte, a decoder may take a prefix byte with
    // the next, or hold a letter back for a combining mark.
    while (static_cast<size_t>(end - at) > 2 * kTail && !full) {
        const size_t piece = std::min(kPiece, static_cast<size_t>(end - at) - kTail);
        const size_t count = ::mbsnrtowcs(characters.Data(), &at, piece, kRoom, &state);
        if (count == kRefused || !PutCharacters(characters.Data(), count, out, full)) {
            return {.valid = false};
        }
    }
    if (full) return {.units = out.Units(), .more = true};

    const auto tail = static_cast<size_t>(end - at);
    if (IsIllFormedOrCut(at, tail, state)) return {.valid = false};
    char terminated[2 * kTail + 1];
    std::copy_n(at, tail, terminated);
    terminated[tail] = 0;
    const char* from = terminated;
    const size_t count = ::mbsnrtowcs(characters.Data(), &from, tail + 1, kRoom, &state);
    if (count == kRefused || !PutCharacters(characters.Data(), count, out, full)) {
        return {.valid = false};
    }
    return {.units = out.Units(), .more = full};
}

/// Converts terminated text with one call of the C library's for `limit` characters, which reads
/// the bytes that it reads for that count and no others.
Decoded DecodeLocaleText(const char* text, UnitWriter& out, size_t limit, bool askMore) {
    std::optional<CharacterArray<kChunk>> characters;
    try {
        characters.emplace(limit);
    } catch (const std::bad_alloc&) {
    }
    if (!characters || !*characters) return {.valid = false, .outOfMemory = true};
    std::mbstate_t state{};
    const char* at = text;
    const size_t count = std::mbsrtowcs(characters->Data(), &at, limit, &state);
    if (count == kRefused) return {.valid = false};
    if (!at) {
        // The terminator came: the call has read every byte before it, and converting them once
        // more bounded tells a sequence that the terminator cuts from one that it completes.
        state = {};
        return DecodeLocaleBytes(text, std::strlen(text), state, out);
    }
    // Short of the limit and of the terminator, the call met a sequence that the terminator cuts.
    if (count < limit) return {.valid = false};
    bool full = false;
    if (!PutCharacters(characters->Data(), count, out, full)) return {.valid = false};
    return {.units = out.Units(), .more = full || (askMore && (!std::mbsinit(&state) || *at))};
}

}  // namespace

Decoded DecodeBytes(const char* src, size_t size, wchar_t* out, size_t limit) noexcept {
    if (IsUtf8Locale()) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(src);
        return out ? DecodeUtf8Bytes<true>(bytes, size, out, limit)
                   : DecodeUtf8Bytes<false>(bytes, size, out, limit);
    }
    UnitWriter writer(out, limit);
    std::mbstate_t state{};
    return DecodeLocaleBytes(src, size, state, writer);
}

Decoded DecodeText(const char* src, wchar_t* out, size_t limit, bool askMore) noexcept {
    if (IsUtf8Locale()) {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(src);
        return out ? DecodeUtf8Text<true>(bytes, out, limit, askMore)
                   : DecodeUtf8Text<false>(bytes, out, limit, askMore);
    }
    UnitWriter writer(out, limit);
    if (limit == SIZE_MAX) {
        // Only a measure: the C library reads the whole text, and so may this.
        std::mbstate_t state{};
        return DecodeLocaleBytes(src, std::strlen(src), state, writer);
    }
    return DecodeLocaleText(src, writer, limit, askMore);
}

namespace {

/// Writes bytes to `out`, or only counts them where it is null.
class ByteWriter {
public:
    explicit ByteWriter(char* out) : mOut(out) {}

    size_t Bytes() const { return mBytes; }

    /// Where the next step writes; `out` has room for all steps, which a step takes by pieces.
    char* Next() { return mOut ? mOut + mBytes : mScratch; }
    static constexpr size_t Room() { return sizeof(mScratch); }
    void Advance(size_t count) { mBytes += count; }

    void Put(const char* bytes, size_t count) {
        if (mOut) std::copy_n(bytes, count, mOut + mBytes);
        mBytes += count;
    }

private:
    char* mOut;
    size_t mBytes = 0;
    char mScratch[4 * kChunk];
};

/// The code point that starts `text`; a lone surrogate comes back as it is, which no locale takes.
char32_t NextCodePoint(std::wstring_view& text) { return Platform::TakeCodePoint(text); }

size_t EncodeUtf8(std::wstring_view text, ByteWriter& out) {
    while (!text.empty()) {
        char* const next = out.Next();
        const size_t room = out.Room();
        size_t written = 0;
        while (!text.empty() && written + 4 <= room) {
            const char32_t character = NextCodePoint(text);
            if (character < 0x80) {
                next[written++] = static_cast<char>(character);
                continue;
            }
            const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
            if (surrogate || character > Platform::kLastCodePoint) return kNotConvertible;
            written += Platform::detail::WriteUtf8(character, next + written);
        }
        out.Advance(written);
    }
    return out.Bytes();
}

size_t EncodeLocale(std::wstring_view text, ByteWriter& out) {
    std::mbstate_t state{};
    wchar_t characters[kChunk];
    // Room for the bytes of a whole piece and of a character that the encoder held back, so that
    // the room never ends a call. Where a call writes no byte, the C library looks at the byte
    // before the array to see whether it wrote the terminator, so a byte that is none stands there.
    char bytes[1 + MB_LEN_MAX * (kChunk + 1)];
    bytes[0] = '?';
    char* const piece = bytes + 1;
    while (!text.empty()) {
        size_t count = 0;
        while (count < kChunk && !text.empty()) {
            const char32_t character = NextCodePoint(text);
            // In no locale is it a character.
            if (character > Platform::kLastCodePoint) return kNotConvertible;
            characters[count++] = static_cast<wchar_t>(character);
        }
        const wchar_t* at = characters;
        const size_t written = ::wcsnrtombs(piece, &at, count, sizeof(bytes) - 1, &state);
        if (written == kRefused || at != characters + count) return kNotConvertible;
        out.Put(piece, written);
    }
    // An encoder may hold a character back, waiting for a combining mark: the terminator flushes
    // it, and is not counted.
    const size_t length = std::wcrtomb(piece, L'\0', &state);
    if (length == kRefused || length == 0) return kNotConvertible;
    out.Put(piece, length - 1);
    return out.Bytes();
}

}  // namespace

size_t EncodeWide(std::wstring_view text, char* out) noexcept {
    ByteWriter writer(out);
    return IsUtf8Locale() ? EncodeUtf8(text, writer) : EncodeLocale(text, writer);
}

}  // namespace VEK::OS::detail
