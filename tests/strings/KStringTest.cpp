/*
 * Runs the same checks on the wide and the narrow string and lets outside judges decide many of
 * them: std::string, snprintf, strcmp and strcasecmp. Typed tests mostly spell their texts as
 * bytes, widen them with Make and read them back with Bytes, which yields "<invalid>" for a string
 * that is not OK and otherwise also checks the terminator at the reported length. Tests that care
 * about memory create a TestAllocator before the strings they count, then compare its block counts
 * and sizes. The random tests use fixed seeds, so a failing step comes back on the next run.
 */
#include "vek/strings/KString.h"

#include <gmock/gmock.h>

#include <strings.h>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "TextFixtures.h"
#include "support/TestAllocator.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using namespace std::string_literals;

template <class T>
class ValueString : public testing::Test {};
TYPED_TEST_SUITE(ValueString, CharacterTypes);

// The buffer has room for the longest number these tests print: -FLT_MAX under %f takes 47
// characters, which are the sign, 39 digits, the point and 6 decimals. Beyond 63 the text would be
// cut without notice.
std::string Printed(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TYPED_TEST(ValueString, OnlyTextsBeyond62CharactersTakeABlockAndItIsExact) {
    using String = KStringOf<TypeParam>;
    const TestAllocator allocator;
    String text('x', 61);
    text += TypeParam('y');
    // Upper and Reverse return new strings, so the zero count below shows that these results stay
    // inline at 62 characters too.
    const String copy = text.Upper().Reverse();
    EXPECT_EQ(copy.GetLen(), 62u);
    EXPECT_EQ(allocator.Allocations(), 0);

    text += TypeParam('z');
    EXPECT_EQ(allocator.Allocations(), 1);
    // The 63rd character moves the text to a block of 8 bytes plus 63 characters and the
    // terminator: 72 bytes for char, 264 where wchar_t has four bytes.
    EXPECT_EQ(allocator.LastSize(), 8 + 64 * sizeof(TypeParam));
    text = copy;
    EXPECT_EQ(allocator.LiveBlocks(), 0);
}

TYPED_TEST(ValueString, NullAndInvalidOperandsInvalidateUntilTheNextAssignment) {
    using String = KStringOf<TypeParam>;
    static constexpr const TypeParam* kNull = nullptr;
    // Each entry makes a valid string invalid in one way. Not all of them involve a null:
    // appending a count of 0 does it too, and so does a length of SIZE_MAX, to which no terminator
    // can be added without wrapping to 0.
    const auto spoilers = std::to_array<void (*)(String&)>({
        [](String& s) { s = kNull; },
        [](String& s) { s = String(kNull); },
        [](String& s) { s = String(kNull, 3); },
        [](String& s) { s.Copy(3, kNull); },
        [](String& s) { s += kNull; },
        [](String& s) { s += String(kNull); },
        [](String& s) { s.AppendN(kNull, 1); },
        [](String& s) { s.AppendN(s, 0); },
        [](String& s) { s = s + kNull; },
        [](String& s) { s = String(kNull) + s; },
        [](String& s) { s = String('x', SIZE_MAX); },
        [](String& s) { s.Invalidate(); },
    });
    const TestAllocator allocator;
    const String abc = Make<TypeParam>("abc");
    for (size_t i = 0; i < spoilers.size(); ++i) {
        SCOPED_TRACE(i);
        // With 100 characters the string owns a block, so the count of live blocks below shows
        // that becoming invalid releases it. The three characters of abc need none.
        String text('x', 100);
        spoilers[i](text);
        // Adding a valid text or number must not revive the string; the assignment further down
        // does.
        text += abc;
        text += 7;
        EXPECT_FALSE(text.IsOK());
        EXPECT_FALSE(String(text).IsOK());
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_TRUE(text == String());
        EXPECT_EQ(allocator.LiveBlocks(), 0);
        text = abc;
        EXPECT_EQ(Bytes(text), "abc");
    }
    EXPECT_EQ(Bytes(String(kNull).Empty()), "");
}

TYPED_TEST(ValueString, CountsCopyTerminatorsAndPointersStopAtThem) {
    using String = KStringOf<TypeParam>;
    const String source = Make<TypeParam>("ab\0cd"s);
    String text;
    // A constructor's count runs through terminators, whereas Copy and AppendN take theirs as an
    // upper limit and stop early: Copy(10, source) gives "ab".
    EXPECT_EQ(Bytes(String(source, 4)), "ab\0c"s);
    EXPECT_EQ(Bytes(text = source), "ab\0cd"s);
    EXPECT_EQ(Bytes(text = source.Buffer()), "ab");
    EXPECT_EQ(Bytes(text.Copy(10, source)), "ab");
    EXPECT_EQ(Bytes(text.Copy(1, source)), "a");
    EXPECT_EQ(Bytes(text.AppendN(source, 10)), "aab");
    // A terminator assigned or added as a character becomes part of the text, so the length here
    // is 1, not 0.
    EXPECT_EQ(Bytes(text = TypeParam()), "\0"s);
    EXPECT_EQ(Bytes(text += source), "\0ab\0cd"s);
    EXPECT_EQ(Bytes(source + TypeParam() + source.Buffer()), "ab\0cd\0ab"s);

    // Nothing ends this array, so Copy must not look for a terminator past the given count.
    const TypeParam unterminated[] = {'x', 'y'};
    EXPECT_EQ(Bytes(text.Copy(2, unterminated)), "xy");
}

TYPED_TEST(ValueString, EditsFromItsOwnTextMatchTheStandardString) {
    std::mt19937 random(1);
    std::string model;
    KStringOf<TypeParam> text;
    for (int step = 0; step < 5000; ++step) {
        // Start may equal the length; then own points at the terminator and stands for an empty
        // text. The count below begins at 1 because AppendN invalidates the string on a count of
        // 0.
        const size_t start = random() % (model.size() + 1);
        const size_t count = 1 + random() % 70;
        const TypeParam* const own = text.Buffer() + start;
        // Past 300 characters case 0 is forced, which cuts the text to at most 70. Without that,
        // the doubling in case 2 would soon exhaust memory; with it, the length can cross the
        // inline limit of 62 in both directions.
        switch (model.size() > 300 ? 0 : random() % 7) {
            case 0: text.Copy(count, own), model = model.substr(start, count); break;
            case 1: text = own, model = model.substr(start); break;
            case 2: text += text, model += model; break;
            case 3: text.AppendN(own, count), model += model.substr(start, count); break;
            case 4: text = *&text; break;
            case 5:
                // The place replaced is the first match of the tail, which may lie before start:
                // in "1212" with start 2 the tail "12" is found at 0, and the result is "121212".
                // An empty tail matches at 0, so the text is put before itself.
                text.FindAndReplace(own, text, 0);
                model.replace(model.find(model.substr(start)), model.size() - start, model);
                break;
            default: text += step, model += std::to_string(step);
        }
        ASSERT_EQ(Bytes(text), model) << "step " << step;
    }
}

TYPED_TEST(ValueString, NumbersReadAsPrintfWritesThem) {
    using String = KStringOf<TypeParam>;
    const auto check = [](const char* format, auto value) {
        const std::string expected = Printed(format, value);
        String text(value);
        EXPECT_EQ(Bytes(text), expected);
        EXPECT_EQ(Bytes(text += value), expected + expected);
        EXPECT_EQ(Bytes(text = value), expected);
    };
    for (const int value : {0, -7, INT_MIN}) check("%d", value);
    check("%u", UINT_MAX);
    for (const float value : {0.1f, -0.0f, 2.5e-7f, -FLT_MAX, INFINITY, NAN}) check("%f", value);
    // These values sit around the points where %.16g changes its form: 1e15 prints as
    // 1000000000000000 but 1e16 as 1e+16, and 1e-5 as 1e-05. One third shows all 16 digits.
    for (const double value : {1.5, 0.1, 1 / 3.0, 1e15, 1e16, 1e-5, -DBL_MAX, DBL_TRUE_MIN}) {
        check("%.16g", value);
    }
    EXPECT_EQ(Bytes(String() + -7 + 0.5f + 0.25), "-70.5000000.25");
}

TYPED_TEST(ValueString, NumbersConvertToStrings) {
    using String = KStringOf<TypeParam>;
    const auto read = [](const String& text) { return Bytes(text); };
    const String zero = 0;
    EXPECT_EQ(Bytes(zero), "0");
    EXPECT_EQ(read(5), "5");
    EXPECT_EQ(read(0), "0");
    EXPECT_EQ(read(UINT_MAX), Printed("%u", UINT_MAX));
    EXPECT_EQ(read(0.1f), Printed("%f", 0.1));
    EXPECT_EQ(read(1.5), "1.5");
    // A literal 0 beside a string is still the null text, and assigned it is still the number.
    EXPECT_TRUE(String() == 0);
    // The 0 is taken as a null text, which compares like an empty one and so differs from the text
    // "0".
    EXPECT_FALSE(Make<TypeParam>("0") == 0);
    String text = Make<TypeParam>("a");
    EXPECT_EQ(Bytes(text = 0), "0");
    EXPECT_EQ(read(nullptr), kInvalid);
}

TEST(KString, TakesUnsigned64BitNumbers) {
    const auto read = [](const KString& text) { return Bytes(text); };
    EXPECT_EQ(read(ULLONG_MAX), "18446744073709551615");

    KString text(ULLONG_MAX);
    EXPECT_EQ(Bytes(text), "18446744073709551615");
    // This is UINT_MAX + 1, whose lower 32 bits are zero: cut to 32 bits it would print as 0.
    EXPECT_EQ(Bytes(text = u64{1} << 32), "4294967296");
}

TYPED_TEST(ValueString, OrdersByUnsignedCharactersUpToTheFirstTerminator) {
    // The byte 0xE9 closes the list because it counts as 233, above 'z' at 122. Read as a signed
    // char it would be -23 and sort before "B".
    const std::string ascending[] = {"", "B", "a", "ab", "abc", "abd", "z", "\xE9"};
    for (const std::string& left : ascending) {
        for (const std::string& right : ascending) {
            const auto a = Make<TypeParam>(left + "\0x"s);
            const auto b = Make<TypeParam>(right);
            // Both references point into the sorted array, so the order of their addresses is the
            // order expected of the texts.
            const auto expected = &left <=> &right;
            EXPECT_EQ(a.Compare(b), (expected > 0) - (expected < 0));
            EXPECT_TRUE((a <=> b) == expected && (a <=> b.Buffer()) == expected);
            EXPECT_EQ(a == b, expected == 0);
            EXPECT_EQ(a != b.Buffer(), expected != 0);
        }
    }
    EXPECT_EQ(Make<TypeParam>("").Compare(nullptr), 0);
    EXPECT_EQ(Make<TypeParam>("a").CompareNoCase(nullptr), 1);
    EXPECT_EQ(Make<TypeParam>("aBc").CompareNoCase(Make<TypeParam>("AbC")), 0);
    // The underscore lies between the two alphabets, which shows the case that is compared.
    EXPECT_EQ(Make<TypeParam>("a").CompareNoCase(Make<TypeParam>("_")), -1);
}

// The C library is the judge: `strcmp` orders bytes as unsigned, and the case-blind order is that
// of the upper-case forms, equal where `strcasecmp` finds them equal.
TEST(KStringA, OrdersAsTheCLibraryOverEveryByte) {
    std::mt19937 random(3);
    const auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    const auto sign = [](int order) { return (order > 0) - (order < 0); };
    for (int step = 0; step < 20000; ++step) {
        std::string left(random() % 6, 'a');
        for (char& c : left) c = "aAbZ_\x7F\x80\xE9\xC9\xFF"[random() % 10];
        // Right starts as a prefix of left and then gets a random tail, so that equal texts,
        // prefixes and late differences turn up often. Independent texts would mostly differ at
        // once.
        std::string right = left.substr(0, random() % (left.size() + 1));
        while (right.size() < left.size() + 1 && random() % 3 != 0) {
            right += "aAbZ_\x7F\x80\xE9\xC9\xFF"[random() % 10];
        }
        const KStringA a(left.c_str());
        SCOPED_TRACE(left + " | " + right);
        EXPECT_EQ(a.Compare(right.c_str()), sign(std::strcmp(left.c_str(), right.c_str())));
        EXPECT_EQ(a.CompareNoCase(right.c_str()),
                  sign(std::strcmp(upper(left).c_str(), upper(right).c_str())));
        EXPECT_EQ(a.CompareNoCase(right.c_str()) == 0,
                  strcasecmp(left.c_str(), right.c_str()) == 0);
    }
}

// Wide units are ordered unsigned, also those that `wcscmp` takes for negative.
TEST(KString, OrdersUnitsAsUnsigned) {
    const wchar_t units[] = {L'a',
                             L'A',
                             L'_',
                             0xE9,
                             0xD800,
                             0xFFFF,
                             0x10FFFF,
                             static_cast<wchar_t>(0x80000000u),
                             static_cast<wchar_t>(-1)};
    std::mt19937 random(4);
    for (int step = 0; step < 20000; ++step) {
        std::wstring left(random() % 5, L'a');
        for (wchar_t& c : left) c = units[random() % std::size(units)];
        std::wstring right = left.substr(0, random() % (left.size() + 1));
        while (right.size() <= left.size() && random() % 3 != 0) {
            right += units[random() % std::size(units)];
        }
        // char32_t is unsigned, so with a four-byte wchar_t the unit made from -1 becomes
        // 0xFFFFFFFF here, the highest instead of one below 'a'.
        const std::u32string oracleLeft(left.begin(), left.end());
        const std::u32string oracleRight(right.begin(), right.end());
        const int expected = oracleLeft.compare(oracleRight);
        EXPECT_EQ(KString(left.c_str()).Compare(right.c_str()), (expected > 0) - (expected < 0));
        EXPECT_EQ(KString(left.c_str()) == KString(right.c_str()), expected == 0);
    }
}

TYPED_TEST(ValueString, FindsAsTheStandardString) {
    std::mt19937 random(5);
    for (int step = 0; step < 20000; ++step) {
        std::basic_string<TypeParam> text(random() % 80, 'a');
        for (TypeParam& c : text) c = "aab"[random() % 3];
        std::basic_string<TypeParam> part(random() % 6, 'a');
        for (TypeParam& c : part) c = "aab"[random() % 3];
        const size_t start = random() % (text.size() + 3);
        const KStringOf<TypeParam> string(text.c_str());
        // Start can lie up to two places past the end, where the standard search fails even for an
        // empty part. Clamping it sets the rule for Find: an empty part is then found at the
        // length, any other not at all.
        const size_t expected = text.find(part, std::min(start, text.size()));
        EXPECT_EQ(string.Find(part.c_str(), start),
                  expected == text.npos ? -1 : static_cast<int>(expected));
    }
}

// A text of the same length takes the block that is there; any other length an exact one.
TYPED_TEST(ValueString, KeepsItsCapacityExactThroughEdits) {
    using String = KStringOf<TypeParam>;
    const TestAllocator allocator;
    String text('x', 100);
    const String same('y', 100);
    const int made = allocator.Allocations();
    text = same;
    text.FindAndReplace(Make<TypeParam>("yy"), Make<TypeParam>("ab"), 98);
    // The replacement points into the text being edited. Its "ab" at 98 is copied over the first
    // "yy", at 0, and as the lengths agree this happens in the same block.
    text.FindAndReplace(Make<TypeParam>("yy"), text.Buffer() + 98, 0);
    EXPECT_EQ(Bytes(text), "ab" + std::string(96, 'y') + "ab");
    text.Copy(100, same);
    EXPECT_EQ(allocator.Allocations(), made);
    EXPECT_EQ(Bytes(text), std::string(100, 'y'));

    text.FindAndReplace(Make<TypeParam>("yy"), Make<TypeParam>("z"), 10);
    EXPECT_EQ(allocator.Allocations(), made + 1);
    EXPECT_EQ(allocator.LastSize(), 8 + 100 * sizeof(TypeParam));
    EXPECT_EQ(Bytes(text), std::string(10, 'y') + "z" + std::string(88, 'y'));
    text = Make<TypeParam>("short");
    text = Make<TypeParam>("fives");
    text.FindAndReplace(Make<TypeParam>("v"), Make<TypeParam>("x"), 0);
    EXPECT_EQ(Bytes(text), "fixes");
    // The 95 missing places split into 47 before and 48 after, so the odd one goes to the end.
    EXPECT_EQ(Bytes(text.Pad(String::PadBoth, 100, '-')),
              std::string(47, '-') + "fixes" + std::string(48, '-'));
    EXPECT_EQ(allocator.LiveBlocks(), 1) << "only that of the other text";
}

TYPED_TEST(ValueString, IndexesOutsideTheTextReachNoString) {
    auto text = Make<TypeParam>("ab");
    text[1] = 'c';
    // In "ab" index 2 is the place of the terminator. A write there is dropped as well, so the
    // text cannot lose its end this way.
    for (const int index : {-1, 2, INT_MAX}) {
        text[index] = 'x';
        EXPECT_EQ(text[index], 0);
        EXPECT_EQ(std::as_const(text)[index], 0);
    }
    EXPECT_EQ(Bytes(text), "ac");
}

TYPED_TEST(ValueString, HeapStringsComeAndGoThroughTheProtocol) {
    using String = KStringOf<TypeParam>;
    TestAllocator allocator;
    String* const text = String::Create(nullptr);
    *text = String('x', 100);
    EXPECT_EQ(allocator.LiveBlocks(), 2);
    EXPECT_EQ(String::Create(text), text);
    EXPECT_EQ(String::StringOrEmpty(text), text);
    EXPECT_EQ(String::DestroyIfEmpty(text), text);
    (*text)[0] = 0;
    // The string still has its 100 characters, but the first is now a terminator. That is enough
    // for DestroyIfEmpty to take it as empty and free both blocks.
    EXPECT_EQ(String::DestroyIfEmpty(text), nullptr);
    String::Create()->Destroy();
    EXPECT_EQ(allocator.LiveBlocks(), 0);

    allocator.FailAll();
    EXPECT_EQ(String::Create(), nullptr);
    EXPECT_EQ(String::DestroyIfEmpty(nullptr), nullptr);
    EXPECT_EQ(String::StringOrEmpty(nullptr), String::StringOrEmpty(nullptr));
    EXPECT_EQ(Bytes(*String::StringOrEmpty(nullptr)), "");
}

TYPED_TEST(ValueString, IsInvalidAfterANullBlockAndEmptyAfterAnException) {
    TestAllocator allocator;
    KStringOf<TypeParam> text('x', 100);
    allocator.FailNth(1, Failure::kThrow);
    EXPECT_THROW(text += text, std::bad_alloc);
    EXPECT_EQ(Bytes(text), "");

    text = KStringOf<TypeParam>('x', 100);
    allocator.FailAll();
    // Each result is longer than 62 characters and needs a block it cannot get. The source stays
    // valid, as the replacement below shows.
    for (const auto& result : {text.Lower(), text.Reverse(), text.Pad(text.PadBoth, 200, ' '),
                               text.ConvertToUnix(), text.GetToken(0, nullptr), text + text}) {
        EXPECT_FALSE(result.IsOK());
    }
    // A replacement of the same length takes no block, so it needs no memory.
    EXPECT_TRUE(text.FindAndReplace(Make<TypeParam>("x"), Make<TypeParam>("y"), 0));
    EXPECT_EQ(Bytes(text), "y" + std::string(99, 'x'));
    // This match grows the text to 101 characters. The false it returns goes with an invalid
    // string, unlike the false for a text not found, which changes nothing.
    EXPECT_FALSE(text.FindAndReplace(Make<TypeParam>("x"), Make<TypeParam>("zz"), 0));
    EXPECT_FALSE(text.IsOK());
    EXPECT_EQ(allocator.LiveBlocks(), 0);
}

TYPED_TEST(ValueString, TrimsAndPads) {
    using String = KStringOf<TypeParam>;
    // With a value that is none of the three sides, UnPad trims both ends while Pad adds nothing.
    const auto otherSide = static_cast<typename String::PaddingType>(7);
    const String spaced = Make<TypeParam>(" \n\va b\t\r\f");
    EXPECT_EQ(Bytes(spaced.UnPad(String::PadTrailing)), " \n\va b");
    EXPECT_EQ(Bytes(spaced.UnPad(String::PadLeading)), "a b\t\r\f");
    EXPECT_EQ(Bytes(spaced.UnPad(String::PadBoth)), "a b");
    EXPECT_EQ(Bytes(spaced.UnPad(otherSide)), "a b");
    EXPECT_EQ(Bytes(Make<TypeParam>("  ").UnPad(String::PadBoth)), "");

    const String ab = Make<TypeParam>("ab");
    EXPECT_EQ(Bytes(ab.Pad(String::PadTrailing, 5, '*')), "ab***");
    EXPECT_EQ(Bytes(ab.Pad(String::PadLeading, 5, '*')), "***ab");
    EXPECT_EQ(Bytes(ab.Pad(String::PadBoth, 5, '*')), "*ab**");
    EXPECT_EQ(Bytes(ab.Pad(otherSide, 5, '*')), "ab");
    EXPECT_EQ(Bytes(ab.Pad(String::PadLeading, 1, '*')), "a");
}

TYPED_TEST(ValueString, MapsCaseAndCutsSubstrings) {
    const auto text = Make<TypeParam>("aB\xE9\xFF");
    EXPECT_EQ(Bytes(text.Lower()), "ab\xE9\xFF");
    EXPECT_EQ(Bytes(text.Upper()), "AB\xE9\xFF");

    const auto abc = Make<TypeParam>("abc");
    EXPECT_EQ(Bytes(abc.Reverse()), "cba");
    EXPECT_EQ(Bytes(abc.Left(0)), "");
    EXPECT_EQ(Bytes(abc.Left(2)), "ab");
    EXPECT_EQ(Bytes(abc.Right(2)), "bc");
    EXPECT_EQ(Bytes(abc.Right(10)), "abc");
    EXPECT_EQ(Bytes(abc.Mid(1, 1)), "b");
    // The count has to be limited to what is left after the start, since 1 + SIZE_MAX would wrap
    // to 0.
    EXPECT_EQ(Bytes(abc.Mid(1, SIZE_MAX)), "bc");
    EXPECT_EQ(Bytes(abc.Mid(3)), "");
    // A start equal to the length is still valid and gives an empty text; one place further gives
    // an invalid string.
    EXPECT_EQ(Bytes(abc.Mid(4)), kInvalid);
}

TEST(KString, UnitsBeyondAByteAreNeitherSpaceNorLetters) {
    // The low bytes of these are a space, an 'A' and an 'a'.
    const KString text = L"\u3000\u2020\u0141\u0161\U0010FFFF\u00A0";
    EXPECT_TRUE(text.UnPad(KString::PadBoth) == text);
    EXPECT_TRUE(text.Lower() == text);
    EXPECT_TRUE(text.Upper() == text);
    // Cut to their low bytes these would be 'A' and 'a' and compare as equal. Kept whole, 0x141
    // comes before 0x161.
    EXPECT_EQ(KString(L"\u0141").CompareNoCase(L"\u0161"), -1);
}

TYPED_TEST(ValueString, OperationsOnAnInvalidStringAreInvalidOrEmpty) {
    const KStringOf<TypeParam> bad(nullptr);
    for (const auto& result : {bad.UnPad(bad.PadBoth), bad.Pad(bad.PadBoth, 3, ' '), bad.Reverse(),
                               bad.Lower(), bad.Upper(), bad.Left(1), bad.Right(1), bad.Mid(0)}) {
        EXPECT_EQ(Bytes(result), kInvalid);
    }
    // These three differ from the operations above: from an invalid string they make a valid,
    // empty one.
    for (const auto& result : {bad.GetToken(0, bad), bad.ConvertToWindows(), bad.ConvertToUnix()}) {
        EXPECT_EQ(Bytes(result), "");
    }
}

TYPED_TEST(ValueString, SplitsIntoTokens) {
    const auto delimiters = Make<TypeParam>(",;");
    const auto text = Make<TypeParam>(",a,;bc,");
    EXPECT_EQ(text.GetTokenCount(delimiters), 2);
    EXPECT_EQ(Bytes(text.GetToken(0, delimiters)), "a");
    EXPECT_EQ(Bytes(text.GetToken(1, delimiters)), "bc");
    EXPECT_EQ(Bytes(text.GetToken(2, delimiters)), "");
    EXPECT_EQ(Bytes(text.GetToken(-1, delimiters)), "");
    EXPECT_EQ(Bytes(text.GetToken(0, nullptr)), ",a,;bc,");

    const auto hiding = Make<TypeParam>("a\0,b"s);
    EXPECT_EQ(hiding.GetTokenCount(delimiters), 2);
    // The count passes the terminator and finds two tokens, but fetching the one behind it gives
    // an invalid string. An index past the last token gives an empty one instead.
    EXPECT_EQ(Bytes(hiding.GetToken(1, delimiters)), kInvalid);
}

TYPED_TEST(ValueString, Searches) {
    const auto text = Make<TypeParam>("abcab");
    const auto ab = Make<TypeParam>("ab");
    EXPECT_EQ(text.Find(ab, 1), 3);
    EXPECT_EQ(text.Find(ab, 10), -1);
    EXPECT_EQ(text.Find(nullptr, 2), 0);
    EXPECT_EQ(text.Find('b', 2), 4);
    // Searching for the terminator finds the one that ends the text, so the result is the length.
    EXPECT_EQ(text.Find(TypeParam(), 0), 5);
    EXPECT_EQ(text.FindOneOf(ab, 2), 3);
    EXPECT_EQ(text.FindOneOf(nullptr, 0), -1);
    EXPECT_EQ(text.ReverseFind('a'), 3);
    EXPECT_EQ(text.ReverseFind('z'), -1);
    EXPECT_EQ(Make<TypeParam>("x\0ab"s).Find(ab, 0), -1);
}

TYPED_TEST(ValueString, ReplacesAtAnyPositionAndLength) {
    const auto find = Make<TypeParam>("cd");
    for (const size_t size : {2, 4095, 4096, 20000}) {
        const std::string filler(size, '.');
        auto text = Make<TypeParam>("cd" + filler + "cd" + filler + "cd");
        EXPECT_TRUE(text.FindAndReplace(find, Make<TypeParam>("XYZ"), 1));
        EXPECT_FALSE(text.FindAndReplace(Make<TypeParam>("absent"), find, 0));
        EXPECT_FALSE(text.FindAndReplace(nullptr, find, 0));
        EXPECT_FALSE(text.FindAndReplace(find, nullptr, 0));
        EXPECT_EQ(Bytes(text), "cd" + filler + "XYZ" + filler + "cd");
    }
    KStringOf<TypeParam> bad(nullptr);
    // An invalid string is edited as if it were empty: the empty text is found in it despite the
    // start of 9, and the replacement makes it valid again.
    EXPECT_TRUE(bad.FindAndReplace(Make<TypeParam>(""), find, 9));
    EXPECT_EQ(Bytes(bad), "cd");
}

TYPED_TEST(ValueString, ConvertsLineEndings) {
    const auto mixed = Make<TypeParam>("\na\r\n\nb\r\r\nc\rx\0\n\r\n"s);
    EXPECT_EQ(Bytes(mixed.ConvertToWindows()), "\r\na\r\n\r\nb\r\r\nc\rx\0\n\r\n"s);
    // One '\r' goes for each "\r\n", so "\r\r\n" becomes "\r\n" and the lone '\r' before x stays.
    // Behind the terminator the text is copied unchanged, in both directions.
    EXPECT_EQ(Bytes(mixed.ConvertToUnix()), "\na\n\nb\r\nc\rx\0\n\r\n"s);
}

TEST(KString, ConvertsToAndFromUtf8) {
    constexpr char kUtf8[] = "a\xC3\xA9\xF0\x9F\x98\x80";
    const KString text = KString::FromUTF8(kUtf8);
    // The four-byte character U+1F600 becomes two units even where wchar_t could hold it in one:
    // 0x1F600 - 0x10000 is 0xF600, whose upper and lower ten bits give 0xD83D and 0xDE00.
    EXPECT_STREQ(text, L"a\xE9\xD83D\xDE00");
    EXPECT_EQ(text.GetLen(), 4u);
    EXPECT_EQ(text.GetUTF8Len(), sizeof kUtf8);

    char out[sizeof kUtf8];
    // The size needed includes the terminator, 8 bytes here, so a buffer of 7 is refused and 0
    // returned.
    EXPECT_EQ(text.ToUTF8(out, sizeof out - 1), 0u);
    EXPECT_EQ(text.ToUTF8(nullptr, sizeof out), 0u);
    EXPECT_EQ(text.ToUTF8(out, sizeof out), sizeof kUtf8);
    EXPECT_STREQ(out, kUtf8);

    EXPECT_STREQ(KString::FromUTF8("a\xFF"), L"a\uFFFD");
    EXPECT_EQ(Bytes(KString::FromUTF8(nullptr)), "");
    EXPECT_EQ(KString(nullptr).GetUTF8Len(), 1u);

    EXPECT_TRUE(KString().IsEnglishString());
    EXPECT_TRUE(KString(L"a\x7F").IsEnglishString());
    // The check covers the full length and therefore finds the 0x80 behind the terminator.
    EXPECT_FALSE(KString(L"a\0\x80", 3).IsEnglishString());
}

}  // namespace
}  // namespace VEK::Objects
