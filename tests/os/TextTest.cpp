/*
 * Checks the bounded string functions: what they return, and what they leave in the buffer when
 * text does not fit, is malformed or is missing. The narrow copies run from a table, the wide ones
 * as one chain on a shared buffer. The multibyte conversions need a UTF-8 locale, which a fixture
 * installs around each of its tests. The last part compares mbstowcs with the C library over many
 * sizes and counts, on text that has no terminator, so that reading too far would fault.
 */
#include "vek/os/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "support/UnendedText.h"
#include "vek/os/Format.h"
#include "vek/platform/Locale.h"

namespace VEK::OS {
namespace {

// The families differ on overflow. The StringCch functions keep what fits and terminate it:
// "vwxyz" into 5 leaves "vwxy". The _s functions empty the buffer and answer ERANGE, unless
// kTruncate asks for what fits. A size of 2 hides the terminator of "ab", so appending fails in
// both, but StringCchCatA leaves the text as it was and strcat_s empties it.
TEST(BoundedCopy, AnswersAndLeavesWhatItsFamilyPromises) {
    const struct {
        std::function<int(char*)> call;  // on a buffer of 5 that holds "ab"
        int result;
        const char* text;
    } cases[] = {
        {[](char* d) { return StringCchCopyA(d, 5, "wxyz"); }, kStringOk, "wxyz"},
        {[](char* d) { return StringCchCopyA(d, 5, "vwxyz"); }, int(0x8007007A), "vwxy"},
        {[](char* d) { return StringCchCopyA(d, 0, "w"); }, int(0x80070057), "ab"},
        {[](char* d) { return StringCchCopyA(d, 1u << 31, "w"); }, kStringInvalidParameter, ""},
        {[](char* d) { return StringCchCopyNA(d, 5, "uvwxyz", 4); }, kStringOk, "uvwx"},
        {[](char* d) { return StringCchCatA(d, 5, "yz"); }, kStringOk, "abyz"},
        {[](char* d) { return StringCchCatA(d, 5, "xyz"); }, kStringInsufficientBuffer, "abxy"},
        {[](char* d) { return StringCchCatA(d, 2, "x"); }, kStringInvalidParameter, "ab"},
        {[](char* d) { return StringCchCatNA(d, 5, "xyz", 1); }, kStringOk, "abx"},
        {[](char* d) { return strcpy_s(d, 5, "wxyz"); }, 0, "wxyz"},
        {[](char* d) { return strcpy_s(d, 5, "vwxyz"); }, ERANGE, ""},
        {[](char* d) { return strcpy_s(d, 5, nullptr); }, EINVAL, ""},
        {[](char* d) { return strncpy_s(d, 5, "vwxyz", 4); }, 0, "vwxy"},
        {[](char* d) { return strncpy_s(d, 5, "vwxyz", 5); }, ERANGE, ""},
        {[](char* d) { return strncpy_s(d, 5, "vwxyz", kTruncate); }, kTruncated, "vwxy"},
        {[](char* d) { return strncpy_s(d, 5, nullptr, 0); }, 0, ""},
        {[](char* d) { return strcat_s(d, 5, "yz"); }, 0, "abyz"},
        {[](char* d) { return strcat_s(d, 5, "xyz"); }, ERANGE, ""},
        {[](char* d) { return strcat_s(d, 2, "x"); }, EINVAL, ""},
        {[](char* d) { return clower("ABC", d, 3); }, -1, "ab"},
        {[](char* d) { return clower("X\xC9Z", d, 4); }, 0, "x\xC9z"},
    };
    for (const auto& each : cases) {
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the index of the row.
        SCOPED_TRACE(&each - cases);
        // A fresh buffer for each row: a case sees "ab" and zeros, not what the case before it
        // left.
        char buffer[5] = "ab";
        EXPECT_EQ(each.call(buffer), each.result);
        EXPECT_STREQ(buffer, each.text);
    }
}

TEST(BoundedCopy, WorksOnWideText) {
    wchar_t text[6];
    EXPECT_EQ(wcsncpy_s(text, 6, L"ABC", 2), 0);
    EXPECT_EQ(wcscat_s(text, 6, L"\u20AC"), 0);
    EXPECT_EQ(StringCchCatW(text, 6, L"DEF"), kStringInsufficientBuffer);
    EXPECT_EQ(wcslwr(text, 6), 0);
    EXPECT_STREQ(text, L"ab\u20ACde");
    // This copies one unit and adds no terminator, so the rest of the text stays readable behind
    // it.
    EXPECT_EQ(wmemcpy_s(text, 6, L"xy", 1), 0);
    EXPECT_STREQ(text, L"xb\u20ACde");
    // Three units do not fit into two, so the two that the call was told of are cleared and the
    // third, the euro sign, is untouched.
    EXPECT_EQ(wmemcpy_s(text, 2, L"xyz", 3), ERANGE);
    EXPECT_EQ(std::wstring(text, 3), (std::wstring{0, 0, L'\u20AC'}));
    // From the euro sign on, the three units allowed hold no terminator, which makes the text
    // invalid and not merely long.
    EXPECT_EQ(wcslwr(text + 2, 3), EINVAL);
}

TEST(Text, ComparesParsesAndDuplicates) {
    EXPECT_EQ(wcsicmp(L"Name", L"nAME"), 0);
    // "_" lies between the two cases in ASCII: 5F is less than 61 for "a" but more than 41 for
    // "A". Comparing in upper case would turn the sign round.
    EXPECT_LT(wcsicmp(L"_", L"A"), 0) << "the order is that of the lower case";
    EXPECT_GT(wcsicmp(L"ab", L"A"), 0);
    EXPECT_EQ(wcsnicmp(L"abX", L"ABy", 2), 0);
    EXPECT_EQ(wcsicmp(nullptr, L""), INT_MAX);
    EXPECT_EQ(wtoi(L" -12x"), -12);
    // 4294967297 is 2^32 + 1, which would become 1 if the upper bits were dropped; it stops at the
    // largest int instead.
    EXPECT_EQ(wtoi(L"4294967297"), INT_MAX);
    EXPECT_EQ(wtof(L"2.5e1"), 25);
    wchar_t* const copy = wcsdup(L"copy");
    EXPECT_STREQ(copy, L"copy");
    // The copy belongs to the caller, who frees it.
    std::free(copy);
}

TEST(Text, SplitsIntoTokens) {
    wchar_t text[] = L",a, bc,";
    wchar_t* context = nullptr;
    // Delimiters in a row count as one, and those at the ends give no empty token. The first call
    // passes the text; later ones pass null and go on from the context. Once the text is used up,
    // further calls keep answering null.
    EXPECT_STREQ(wcstok(text, L", ", &context), L"a");
    EXPECT_STREQ(wcstok(nullptr, L", ", &context), L"bc");
    EXPECT_EQ(wcstok(nullptr, L", ", &context), nullptr);
    EXPECT_EQ(wcstok(nullptr, L", ", &context), nullptr);
}

// Gives its tests one text in two forms, 7 bytes of UTF-8 and 4 code units, with a UTF-8 locale in
// force. Its last character takes 4 bytes and 2 units, so bytes, characters and units all have
// different counts.
class Multibyte : public testing::Test {
protected:
    static constexpr const char* kBytes = "a\u00E9\U0001F600";
    // A wchar_t could hold U+1F600 whole here, but the functions under test work in UTF-16 units,
    // so it is written as a surrogate pair.
    static constexpr wchar_t kUnits[] = {L'a', L'\u00E9', 0xD83D, 0xDE00, 0};

    const std::unique_ptr<Platform::Locale, void (*)(LocaleHandle)> mUtf8{
        new_locale(LC_CTYPE, "C.UTF-8"), free_locale};
    // Declared after the locale and so destroyed before it: the locale is no longer in use when it
    // is freed.
    const Platform::ScopedLocale mScope{mUtf8.get()};
    size_t mCount = 0;
};

TEST_F(Multibyte, MeasuresBothWays) {
    // 100 is an upper bound, and measuring stops at the terminator, which is not counted.
    EXPECT_EQ(mbstowcslen(&mCount, kBytes, 100), 0);
    EXPECT_EQ(mCount, 4u);
    EXPECT_EQ(wcstombslen(&mCount, kUnits, 100), 0);
    EXPECT_EQ(mCount, 7u);
    EXPECT_EQ(mbstowcslen(&mCount, kBytes, 2), -1) << "half a character";
    EXPECT_EQ(mCount, SIZE_MAX);
    EXPECT_EQ(wcstombslen(&mCount, kUnits, 3), -1) << "half a pair";
}

TEST_F(Multibyte, ConvertsWithinTheBuffer) {
    wchar_t text[5];
    // Without a buffer the call answers the size to allocate, 4 units and a terminator.
    EXPECT_EQ(mbstowcs(&mCount, nullptr, 0, kBytes, 0), 0);
    EXPECT_EQ(mCount, 5u);
    EXPECT_EQ(mbstowcs(&mCount, text, 5, kBytes, 5), 0);
    EXPECT_STREQ(text, kUnits);
    EXPECT_EQ(mbstowcs(&mCount, text, 2, kBytes, 1), 0);
    EXPECT_STREQ(text, L"a");
    EXPECT_EQ(mbstowcs(&mCount, text, 4, kBytes, kTruncate), kTruncated);
    EXPECT_STREQ(text, L"a\u00E9");
    EXPECT_EQ(mCount, 3u);
    // The same buffer with a plain count of 4 is an error, because truncation was not asked for.
    EXPECT_EQ(mbstowcs(&mCount, text, 4, kBytes, 4), ERANGE);
    EXPECT_EQ(mbstowcs(&mCount, text, 5, "a\xFF", 4), EILSEQ);
    EXPECT_STREQ(text, L"");
    // The bytes follow the pattern of a four-byte sequence but stand for 110000 hex, one past the
    // last code point.
    EXPECT_EQ(mbstowcs(&mCount, text, 5, "a\xF4\x90\x80\x80", 5), EILSEQ) << "beyond U+10FFFF";
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(mbstowcslen(&mCount, "\xF8\x88\x80\x80\x80", 5), -1) << "five bytes";
    EXPECT_EQ(mCount, SIZE_MAX);
}

/// UTF-32 text as code units, with a surrogate pair for each character beyond U+FFFF.
std::wstring AsUnits(std::wstring_view text) {
    std::wstring units;
    for (const wchar_t character : text) {
        const auto codePoint = static_cast<char32_t>(character);
        if (codePoint <= 0xFFFF) {
            units += character;
            continue;
        }
        // For U+1F600 the offset is F600: its upper bits, 3D, give D83D and its lower ten, 200,
        // give DE00.
        units += static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        // The offset need not be taken off here, since 10000 hex has none of the lower ten bits
        // set.
        units += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
    }
    return units;
}

/// Converts `src`, an array of `characters` whole characters that give `units` code units, and
/// compares with what the C library's own conversion of the same text, `terminated`, gives. The
/// count and the room end within the text. The C library is not asked on the array itself: taking
/// a character in pieces, it may look one byte past it.
void ExpectAsTheCLibrary(const char* src, const char* terminated, size_t characters, size_t units,
                         size_t dstSize, size_t count) {
    // One place is kept for the terminator. The size has to be at least 1, or the subtraction
    // would wrap round.
    const size_t room = std::min(count, dstSize - 1);
    std::mbstate_t state{};
    const char* at = terminated;
    wchar_t whole[32];
    // The limit is in characters. Each gives at least one unit, so `room` characters are enough to
    // fill the room. When the limit is reached no terminator is written, which is why the result
    // is read by its length.
    const size_t taken = std::mbsrtowcs(whole, &at, std::min(room, characters), &state);

    std::wstring expected;
    int error = 0;
    if (taken == static_cast<size_t>(-1)) {
        error = EILSEQ;
    } else {
        for (const wchar_t character : std::wstring_view(whole, taken)) {
            const std::wstring next = AsUnits({&character, 1});
            // A pair that does not fit ends the text. With two characters of two units and a room
            // of 3, the expected text has 2 units.
            if (expected.size() + next.size() > room) break;
            expected += next;
        }
        // The text goes on past a room that ends before the count.
        if (room < count) error = count == kTruncate ? kTruncated : ERANGE;
        // Guards the choice of cases: a room that ends before the count has to end within the text
        // too, or the conversion would have to look for a terminator that is not there.
        ASSERT_TRUE(room == count || room < units);
    }
    if (error != 0 && error != kTruncated) expected.clear();

    SCOPED_TRACE(testing::Message() << "dstSize " << dstSize << ", count " << count);
    wchar_t dst[32];
    // Filled with a mark so that a missing terminator or a unit that was not written shows up in
    // the comparison.
    std::ranges::fill(dst, L'?');
    // 99 is more than any case here can give, so a count that is left unset is noticed.
    size_t converted = 99;
    EXPECT_EQ(mbstowcs(&converted, dst, dstSize, src, count), error);
    EXPECT_EQ(std::wstring(dst), expected);
    EXPECT_EQ(converted, error == 0 || error == kTruncated ? expected.size() + 1 : 0);
}

// A conversion reads only the bytes of the units that it converts, and past them only where the
// room ends before the count, so text needs a terminator only where the count or the room reaches
// past it. A count that cuts a sequence still makes a measure fail.
TEST(UnendedMultibyte, IsReadNoFurtherThanTheCountOrTheRoom) {
    const struct {
        const char* character;
        size_t units;
    } kinds[] = {{"a", 1}, {"\u00E9", 1}, {"\u20AC", 1}, {"\U0001F600", 2}};
    // Both locales are tried because ASCII converts in either, while the other characters are
    // malformed in "C".
    for (const char* const name : {"C", "C.UTF-8"}) {
        const std::unique_ptr<Platform::Locale, void (*)(LocaleHandle)> locale{
            new_locale(LC_CTYPE, name), free_locale};
        ASSERT_NE(locale, nullptr);
        const Platform::ScopedLocale scope(locale.get());
        const bool utf8 = std::string_view(name) == "C.UTF-8";
        for (const auto& kind : kinds) {
            for (size_t characters = 1; characters <= 5; ++characters) {
                std::string bytes;
                for (size_t i = 0; i < characters; ++i) bytes += kind.character;
                SCOPED_TRACE(name + (" " + bytes));
                const Objects::Testing::UnendedText<char> unended(bytes);
                const char* const src = unended.Text();
                ASSERT_NE(src, nullptr);

                // The units that the text gives as UTF-8; in C, text beyond ASCII ends sooner.
                const size_t units = characters * kind.units;
                // Counts run up to the whole text and sizes two beyond it, so the room falls short
                // of the count, equals it and exceeds it.
                for (size_t count = 0; count <= units; ++count) {
                    for (size_t dstSize = 1; dstSize <= units + 2; ++dstSize) {
                        ExpectAsTheCLibrary(src, bytes.c_str(), characters, units, dstSize, count);
                    }
                }
                // With kTruncate the room alone ends the reading, so the size stops at `units`:
                // that leaves a room one short of the text. A larger buffer would need a
                // terminator to stop at.
                for (size_t dstSize = 1; dstSize <= units; ++dstSize) {
                    ExpectAsTheCLibrary(src, bytes.c_str(), characters, units, dstSize, kTruncate);
                }

                size_t measured = 0;
                const bool ascii = bytes.size() == characters;
                EXPECT_EQ(mbstowcslen(&measured, src, bytes.size()), utf8 || ascii ? 0 : -1);
                if (utf8 || ascii) {
                    EXPECT_EQ(measured, units);
                }
                if (!ascii) {
                    // One byte less cuts the last sequence. ASCII is left out, as it has no
                    // sequence to cut.
                    EXPECT_EQ(mbstowcslen(&measured, src, bytes.size() - 1), -1);
                }
            }
        }
    }
}

}  // namespace
}  // namespace VEK::OS
