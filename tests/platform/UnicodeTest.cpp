/*
 * Checks conversion between UTF-8 and wide text in both directions, and the fixed-size native
 * names built from wide text. The converters return the full length needed whatever room they get,
 * so a caller measures first and fills second. They put U+FFFD where text is malformed, while
 * NativeName refuses such text: Text() is then null and Error() holds an errno value.
 */
#include "vek/platform/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace VEK::Platform {
namespace {

// The first call has no buffer and just measures; the second fills. A '?' left in the result would
// show that the two disagree on the length.
std::string Narrow(std::wstring_view text) {
    std::string bytes(WideToUtf8(text), '?');
    WideToUtf8(text, bytes.data(), bytes.size());
    return bytes;
}

std::wstring Wide(std::string_view text) {
    std::wstring units(Utf8ToWide(text), L'?');
    Utf8ToWide(text, units.data(), units.size());
    return units;
}

TEST(Unicode, ConvertsTheEndsOfEveryLengthAsTheCompilerDoes) {
// The characters sit at the edges of the encoded lengths: U+007F is the last of one byte, U+0080
// to U+07FF take two, U+0800 to U+FFFF three and the rest four. U+D7FF and U+E000 enclose the
// surrogates.
#define VEK_BOUNDARIES "a\x7F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF"
    const std::u8string_view utf8 = u8"" VEK_BOUNDARIES;
    const std::u16string_view utf16 = u"" VEK_BOUNDARIES;
    const std::string bytes(utf8.begin(), utf8.end());
    // Copies UTF-16 units one by one, so a character above U+FFFF stays a surrogate pair even
    // where wchar_t has 32 bits.
    const std::wstring units(utf16.begin(), utf16.end());
    EXPECT_EQ(Wide(bytes), units);
    EXPECT_EQ(Narrow(units), bytes);
    EXPECT_EQ(Narrow(L"" VEK_BOUNDARIES), bytes) << "whole code points";
#undef VEK_BOUNDARIES
}

TEST(Unicode, ReplacesEachMalformedSequence) {
    EXPECT_EQ(Wide("\x80z"), L"\uFFFDz");
    // E2 82 is a valid start that z cuts off, so both bytes share one U+FFFD, and z survives.
    EXPECT_EQ(Wide("\xE2\x82z\xF0\x9F\x98"), L"\uFFFDz\uFFFD") << "cut short";
    // Here no byte begins a valid sequence with its successor, so each of the five gets its own
    // U+FFFD.
    EXPECT_EQ(Wide("\xC0\xAF\xE0\x80\xAF"), std::wstring(5, 0xFFFD)) << "overlong";
    EXPECT_EQ(Wide("\xED\xA0\x80"), std::wstring(3, 0xFFFD)) << "surrogate";
    EXPECT_EQ(Wide("\xF4\x90\x80\x80"), std::wstring(4, 0xFFFD)) << "beyond the last";
    EXPECT_EQ(Narrow(std::wstring{0xDC00, 0xD800, 'z', -1}), "\uFFFD\uFFFDz\uFFFD");
}

TEST(Unicode, TellsMalformedTextFromAReplacementCharacter) {
    EXPECT_TRUE(IsUtf8("a\uFFFD\U0010FFFF"));
    EXPECT_TRUE(IsUtf8(""));
    for (const char* malformed :
         {"\xFF", "a\x80", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_FALSE(IsUtf8(malformed)) << malformed;
    }
}

TEST(Unicode, GivesTheSystemNoReplacementForAName) {
    EXPECT_STREQ(NativeName(L"\xD83D\xDE00|\U0001F600").Text(), "\U0001F600|\U0001F600");
    EXPECT_EQ(NativeName(L"\xFFFD").Error(), 0);
    const std::wstring unpaired[] = {{0xD800}, {L'a', 0xDFFF}, {0xDE00, 0xD83D}, {0x110000}, {-1}};
    for (const std::wstring& text : unpaired) {
        const NativeName name(text.c_str());
        EXPECT_EQ(name.Text(), nullptr);
        EXPECT_EQ(name.Error(), EILSEQ);
    }
    EXPECT_EQ(NativeName(static_cast<const wchar_t*>(nullptr)).Error(), EINVAL);
    EXPECT_EQ(NativeName(std::wstring(4096, 'x').c_str()).Error(), ENAMETOOLONG);
    // The bad unit lies past the capacity, yet its error wins over ENAMETOOLONG, so the length
    // alone must not end the scan.
    EXPECT_EQ(NativeName(std::wstring(5000, 'x') + L'\xD800').Error(), EILSEQ);
    EXPECT_STREQ(NativeName(L"").Text(), "");
}

// A C string ends at its first 0, so a counted text that holds U+0000 would reach the system short.
TEST(Unicode, RefusesACountedNameThatHoldsATerminator) {
    using namespace std::string_view_literals;
    for (const std::wstring_view text : {L"keep\0.new"sv, L"\0"sv, L"a\0"sv}) {
        const NativeName name(text);
        EXPECT_EQ(name.Text(), nullptr);
        EXPECT_EQ(name.Error(), EINVAL);
    }
    EXPECT_STREQ(NativeName(L"keep.new"sv).Text(), "keep.new");
    EXPECT_STREQ(NativeName(std::wstring_view(L"keep\0.new", 4)).Text(), "keep");
}

// A host built against an earlier version inlines `Text()` as a test of the flag that follows the
// bytes, in an object of the bytes and that flag alone.
TEST(Unicode, KeepsTheLayoutOfANameThatHostsInline) {
    static_assert(sizeof(NativeName) == NativeName::kCapacity + 1);
    const auto earlierText = [](const NativeName& name) -> const char* {
        const auto* const bytes = reinterpret_cast<const unsigned char*>(&name);
        return bytes[NativeName::kCapacity] != 0 ? reinterpret_cast<const char*>(bytes) : nullptr;
    };
    EXPECT_STREQ(earlierText(NativeName(L"abc")), "abc");
    EXPECT_EQ(earlierText(NativeName(L"\xD800")), nullptr);
    EXPECT_EQ(earlierText(NativeName(std::wstring(4096, 'x').c_str())), nullptr);
    EXPECT_EQ(earlierText(NativeName(static_cast<const wchar_t*>(nullptr))), nullptr);
}

TEST(Unicode, StaysInsideTheBuffer) {
    char bytes[] = "....";
    // The answer 3 is the length needed, not the 2 bytes written, and no terminator is added.
    EXPECT_EQ(WideToUtf8(L"abc", bytes, 2), 3u);
    EXPECT_STREQ(bytes, "ab..");
    EXPECT_NE(NativeName(std::wstring(4095, 'x').c_str()).Text(), nullptr);
    EXPECT_EQ(NativeName(std::wstring(4096, 'x').c_str()).Text(), nullptr);
}

// Every room, near the end of a character of each length, takes the bytes that fit and no more,
// and the answer is the whole length.
TEST(Unicode, WritesWhatFitsOfEveryRoom) {
    // Both views cover whole literals, so data() ends in a terminator, which the concatenations
    // below depend on.
    const std::u8string_view smile = u8"\U0001F600";
    const std::u8string_view alpha = u8"\u03B1";
    const std::pair<std::wstring, std::u8string> texts[] = {
        {L"\U0001F600\U0001F600\U0001F600", std::u8string(smile) + smile.data() + smile.data()},
        {L"\xD83D\xDE00\U0001F600\x3B1"
         L"a\U0001F600",
         std::u8string(smile) + smile.data() + alpha.data() + u8"a" + smile.data()},
        {std::wstring(L"\U0001F600\xD800") + static_cast<wchar_t>(0x110000),
         std::u8string(smile) + u8"\uFFFD\uFFFD"},
        {std::wstring(L"\xD800\xD83D\xDE00\xDC00") + static_cast<wchar_t>(-1) + L"\x7F\x80",
         u8"\uFFFD" + std::u8string(smile) + u8"\uFFFD\uFFFD\u007F\u0080"},
    };
    for (const auto& [units, utf8] : texts) {
        const std::string bytes(utf8.begin(), utf8.end());
        EXPECT_EQ(WideToUtf8(units), bytes.size());
        // A unit gives at most 4 bytes, so 5 per unit runs past the full length. The extra byte in
        // out stays '.' unless a write oversteps room.
        for (size_t room = 0; room <= 5 * units.size(); ++room) {
            std::string out(room + 1, '.');
            EXPECT_EQ(WideToUtf8(units, out.data(), room), bytes.size());
            const size_t written = std::min(room, bytes.size());
            EXPECT_EQ(out.substr(0, written), bytes.substr(0, written)) << room;
            EXPECT_EQ(out.substr(written), std::string(room + 1 - written, '.')) << room;
        }
    }
}

}  // namespace
}  // namespace VEK::Platform
