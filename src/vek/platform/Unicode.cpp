#include "vek/platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "vek/platform/detail/Utf8.h"

namespace VEK::Platform {
namespace {

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr int kSurrogateBits = 10;
constexpr int kTrailBits = 6;
constexpr unsigned kTrailMask = 0x3F;
constexpr unsigned kFirstTrail = 0x80;
constexpr size_t kLongestUtf8 = 4;

bool IsHighSurrogate(char32_t c) { return c >= kFirstHighSurrogate && c < kFirstLowSurrogate; }
bool IsLowSurrogate(char32_t c) { return c >= kFirstLowSurrogate && c <= kLastSurrogate; }

/// Whether UTF-8 has bytes for the value.
bool IsCharacter(char32_t c) {
    return c <= kLastCodePoint && !IsHighSurrogate(c) && !IsLowSurrogate(c);
}

/// Hosts built before `TakeCodePoint` was inline call it by name, so the library keeps a copy.
[[gnu::used]] constexpr char32_t (*kTakeCodePoint)(std::wstring_view&) noexcept = &TakeCodePoint;

/// What `TakeUtf8` answers for a malformed sequence; no character has this value.
constexpr char32_t kMalformed = kLastCodePoint + 1;

/// Counts everything it is given and stores what fits.
template <class Char>
struct CountingWriter {
    Char* out;
    size_t size;
    size_t count = 0;

    void Put(char32_t value) {
        if (count < size) out[count] = static_cast<Char>(value);
        ++count;
    }
};

void PutUtf8(char32_t c, CountingWriter<char>& writer) {
    if (!IsCharacter(c)) c = kReplacementCharacter;
    constexpr unsigned kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    int trails = (c >= 0x80) + (c >= 0x800) + (c >= kFirstSupplementary);
    writer.Put(kLeadMarks[trails] | c >> (trails * kTrailBits));
    while (trails-- > 0) writer.Put(kFirstTrail | (c >> (trails * kTrailBits) & kTrailMask));
}

/// Removes one character from the front of UTF-8 text, or the longest beginning of one for
/// `kMalformed`.
char32_t TakeUtf8(std::string_view& text) {
    const auto read =
        detail::ReadUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    text.remove_prefix(read.length);
    return read.isWhole ? read.codePoint : kMalformed;
}

}  // namespace

size_t EncodeUtf16(char32_t codePoint, wchar_t (&units)[2]) noexcept {
    if (codePoint > kLastCodePoint) codePoint = kReplacementCharacter;
    if (codePoint < kFirstSupplementary) {
        units[0] = static_cast<wchar_t>(codePoint);
        return 1;
    }
    const char32_t offset = codePoint - kFirstSupplementary;
    units[0] = static_cast<wchar_t>(kFirstHighSurrogate + (offset >> kSurrogateBits));
    units[1] = static_cast<wchar_t>(kFirstLowSurrogate + offset % (1 << kSurrogateBits));
    return 2;
}

/// The bytes of a unit alone: U+FFFD for a surrogate and for a value beyond the last.
size_t Utf8Size(char32_t unit) {
    const bool wide = unit >= kFirstSupplementary && unit <= kLastCodePoint;
    return 1 + (unit >= kFirstTrail ? 1 : 0) + (unit >= 0x800 ? 1 : 0) + (wide ? 1 : 0);
}

/// Counted a unit at a time without a branch: a pair of surrogates, which alone would take three
/// bytes each, takes four together.
size_t Utf8Size(std::wstring_view text) {
    constexpr size_t kPairSaves = 2;
    if (text.empty()) return 0;
    size_t count = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto unit = static_cast<char32_t>(text[i]);
        const auto next = static_cast<char32_t>(text[i + 1]);
        count += Utf8Size(unit) - (IsHighSurrogate(unit) && IsLowSurrogate(next) ? kPairSaves : 0);
    }
    return count + Utf8Size(static_cast<char32_t>(text.back()));
}

size_t WideToUtf8(std::wstring_view text, char* out, size_t size) noexcept {
    size_t count = 0;
    if (!out) return Utf8Size(text);
    // The room is looked at once a character, not once a byte: a character is written whole while
    // four bytes are left, and byte by byte only near the end of the room.
    while (!text.empty()) {
        const char32_t c = TakeCodePoint(text);
        if (count + kLongestUtf8 <= size) {
            count += detail::WriteUtf8(c, out + count);
            continue;
        }
        char bytes[kLongestUtf8];
        const size_t length = detail::WriteUtf8(c, bytes);
        if (count < size) std::copy_n(bytes, std::min(length, size - count), out + count);
        count += length;
    }
    return count;
}

size_t Utf8ToWide(std::string_view text, wchar_t* out, size_t size) noexcept {
    CountingWriter<wchar_t> writer{out, out ? size : 0};
    while (!text.empty()) {
        wchar_t units[2];
        const size_t count = EncodeUtf16(TakeUtf8(text), units);
        for (size_t i = 0; i < count; ++i) writer.Put(units[i]);
    }
    return writer.count;
}

bool IsUtf8(std::string_view text) noexcept {
    while (!text.empty()) {
        if (TakeUtf8(text) == kMalformed) return false;
    }
    return true;
}

// NOLINTBEGIN(cppcoreguidelines-pro-type-member-init): the bytes past the terminator stay unset.
NativeName::NativeName(const wchar_t* text) noexcept {
    mBytes[0] = EINVAL;
    if (text) Convert(text);
}

NativeName::NativeName(std::wstring_view text) noexcept {
    mBytes[0] = EINVAL;
    Convert(text);
}
// NOLINTEND(cppcoreguidelines-pro-type-member-init)

void NativeName::Convert(std::wstring_view text) {
    CountingWriter<char> writer{mBytes, kCapacity};
    while (!text.empty()) {
        // A run of ASCII, as most of a path is, is copied unit by unit while it fits.
        const size_t room = std::min(text.size(), kCapacity - std::min(writer.count, kCapacity));
        size_t run = 0;
        while (run < room && text[run] > 0 && text[run] < 0x80) {
            mBytes[writer.count + run] = static_cast<char>(text[run]);
            ++run;
        }
        writer.count += run;
        text.remove_prefix(run);
        if (text.empty()) break;
        const char32_t c = TakeCodePoint(text);
        // Only a counted text can hold U+0000; the system would end the name there.
        if (c == 0) return Refuse(EINVAL);
        if (!IsCharacter(c)) return Refuse(EILSEQ);
        PutUtf8(c, writer);
    }
    if (writer.count >= kCapacity) return Refuse(ENAMETOOLONG);
    mBytes[writer.count] = '\0';
    mValid = true;
}

void NativeName::Refuse(int error) {
    static_assert(EILSEQ <= UCHAR_MAX && ENAMETOOLONG <= UCHAR_MAX && EINVAL <= UCHAR_MAX);
    mBytes[0] = static_cast<char>(error);
}

}  // namespace VEK::Platform
