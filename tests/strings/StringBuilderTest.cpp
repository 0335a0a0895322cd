/*
 * Checks the wide and the narrow string builder, the joining of text arrays into one block and the
 * splitting of a text into a list. Typed tests hold what both builders share and compare them with
 * std::string, while separate tests pin down where they differ: growth, shrinking, copying past a
 * terminator and the print form of vectors. Results are read through Buffer and Count together, so
 * characters behind a terminator are seen as well. Several tests feed an object its own text,
 * which has to survive the move to a larger buffer.
 */
#include "vek/strings/StringBuilder.h"

#include <gmock/gmock.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "TextFixtures.h"
#include "support/ErrorLog.h"
#include "support/TestAllocator.h"
#include "vek/math/Vector.h"
#include "vek/strings/Intern.h"
#include "vek/strings/StringBuilderArrayToStr.h"
#include "vek/strings/TokenizeString.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using namespace std::string_literals;
using testing::ElementsAre;

template <class T>
using BuilderOf = std::conditional_t<std::is_same_v<T, char>, StringBuilderA, StringBuilder>;

template <class T>
class Builder : public testing::Test {};
TYPED_TEST_SUITE(Builder, CharacterTypes);

// Bytes also expects a terminator at Count, so each comparison checks that the builder has ended
// its text properly.
std::string TextOf(const auto& builder) { return Bytes(builder.Buffer(), builder.Count()); }

template <class AnyBuilder>
std::string Built(const auto&... pieces) {
    AnyBuilder builder;
    ((builder += pieces), ...);
    return TextOf(builder);
}

TYPED_TEST(Builder, MatchesTheStandardStringEvenWhenFedItsOwnText) {
    std::mt19937 random(2);
    for (int round = 0; round < 40; ++round) {
        BuilderOf<TypeParam> builder(round);
        std::string model;
        while (model.size() < 5000) {
            const int start = static_cast<int>(random() % (model.size() + 1));
            const int count = static_cast<int>(random() % (model.size() - start + 1));
            switch (random() % 6) {
                // The source lies in the buffer that may have to grow for it, so its characters
                // must be taken before the old buffer goes.
                case 0: builder += builder.Buffer() + start, model += model.substr(start); break;
                case 1:
                    builder.Add(builder.Buffer(), start, count);
                    model += model.substr(start, count);
                    break;
                case 2: builder = BuilderOf<TypeParam>(builder); break;
                case 3: builder = *&builder; break;
                // This is the one case that lengthens an empty text, and it takes two of the six
                // draws, so the loop gets going.
                default: builder += count, model += std::to_string(count);
            }
            ASSERT_EQ(TextOf(builder), model);
        }
        const int capacity = builder.Capacity();
        builder.Clear();
        EXPECT_EQ(TextOf(builder), "");
        EXPECT_EQ(builder.Capacity(), capacity);
    }
}

TEST(StringBuilder, StaysInlineUpTo255CharactersAndNeverShrinks) {
    const TestAllocator allocator;
    StringBuilder builder(10);
    builder += std::wstring(255, 'x').c_str();
    builder.SetCapacity(100);
    EXPECT_EQ(builder.Count(), 255);
    EXPECT_EQ(builder.Capacity(), 256);
    EXPECT_EQ(allocator.Allocations(), 0);

    builder += L"x";
    EXPECT_EQ(builder.Capacity(), 2 * 256 + 2);
    builder.SetCapacity(600);
    EXPECT_EQ(builder.Count(), 256);
    // The request for 100 cuts the text from 256 to 255 characters, what the inline buffer would
    // hold, and not to 99. The capacity stays at 600.
    builder.SetCapacity(100);
    EXPECT_EQ(TextOf(builder), std::string(255, 'x'));
    EXPECT_EQ(builder.Capacity(), 600);
    EXPECT_EQ(builder.CharSize(), int{sizeof(wchar_t)});
}

TEST(StringBuilderA, GrowsOnePlaceEarlierAndTakesExactCapacities) {
    EXPECT_EQ(StringBuilderA().Capacity(), 256);
    StringBuilderA builder(10);
    builder += "12345678";
    EXPECT_EQ(builder.Capacity(), 10);
    // Nine characters and a terminator would just fit into 10 places, yet the buffer already
    // doubles to 20. The 41 that follow make 50 characters and a capacity of 100.
    builder += "9";
    EXPECT_EQ(builder.Capacity(), 20);
    builder += std::string(41, 'x').c_str();
    EXPECT_EQ(builder.Capacity(), 100);
    EXPECT_EQ(StringBuilderA(builder).Capacity(), 100);

    // The narrow builder does shrink: 4 places keep three characters and the terminator. A
    // capacity of 0 is ignored.
    builder.SetCapacity(4);
    builder.SetCapacity(0);
    EXPECT_EQ(TextOf(builder), "123");
    EXPECT_EQ(builder.Capacity(), 4);
}

TYPED_TEST(Builder, OnlyWideCopiesGoOnBeyondATerminator) {
    BuilderOf<TypeParam> builder, assigned;
    builder.Add(Make<TypeParam>("xa\0by"s), 1, 3);
    assigned = builder;
    // Add with a start and a count takes the terminator along in both builders. When the builder
    // is copied, the narrow one stops there and the wide one goes on.
    const std::string copied = std::is_same_v<TypeParam, char> ? "a" : "a\0b"s;
    EXPECT_EQ(TextOf(builder), "a\0b"s);
    EXPECT_EQ(TextOf(assigned), copied);
    EXPECT_EQ(TextOf(BuilderOf<TypeParam>(builder)), copied);
}

TYPED_TEST(Builder, IgnoresNullTextsAndPlacesOutsideItsBuffer) {
    const auto ab = Make<TypeParam>("ab");
    BuilderOf<TypeParam> builder;
    builder += ab;
    builder += static_cast<const char*>(nullptr);
    builder += static_cast<const wchar_t*>(nullptr);
    builder += static_cast<UString*>(nullptr);
    builder.Add(nullptr, 0, 1);
    builder.Add(ab, -1, 1);
    builder.Add(ab, 0, -1);
    builder[1] = 'c';
    // 256 is the first index past the capacity of a new builder. The bound tested here is that of
    // the buffer, not that of the two characters in it.
    for (const int index : {-1, 256, INT_MAX}) {
        builder[index] = 'x';
        EXPECT_EQ(builder[index], 0);
    }
    EXPECT_EQ(TextOf(builder), "ac");
}

TYPED_TEST(Builder, CopiesOutOnlyIntoEnoughRoom) {
    const ErrorLog log;
    BuilderOf<TypeParam> builder;
    builder += "abc";
    TypeParam out[] = {'-', '-', '-', '-'};
    // Three characters need four places. The refusal returns 0, leaves the target untouched and
    // logs a message, while success returns the length without the terminator.
    EXPECT_EQ(builder.ToString(out, 3), 0);
    EXPECT_EQ(builder.ToString(nullptr, 4), 0);
    EXPECT_THAT(out, testing::Each('-'));
    EXPECT_EQ(builder.ToString(out, 4), 3);
    EXPECT_EQ(Bytes(out, 3), "abc");
    EXPECT_THAT(log.Messages(), ElementsAre(L"string overflow", L"string overflow"));
}

TYPED_TEST(Builder, KeepsItsTextWhenItCannotGrow) {
    const auto piece = Make<TypeParam>(std::string(300, 'x'));
    for (const Failure how : kFailures) {
        BuilderOf<TypeParam> builder;
        builder += 12;
        TestAllocator allocator;
        allocator.FailAll(how);
        try {
            builder += piece;
            builder.SetCapacity(1000);
        } catch (const std::bad_alloc&) {
        }
        EXPECT_EQ(TextOf(builder), "12");
        EXPECT_EQ(builder.Capacity(), 256);
    }
    SweepAllocationFailures([] {
        BuilderOf<TypeParam> builder;
        builder += std::string(300, 'x').c_str();
        builder += std::wstring(300, 'x').c_str();
        // Whichever allocation fails, a piece must arrive whole or not at all, so the copy has 0,
        // 300 or 600 characters.
        EXPECT_EQ(TextOf(BuilderOf<TypeParam>(builder)).size() % 300, 0u);
    });
}

TEST(StringBuilder, PrintsEveryKindOfPiece) {
    const auto built = [](const auto&... pieces) { return Built<StringBuilder>(pieces...); };
    EXPECT_EQ(built(Intern(L"a"), L"b", "c", -4, 0.5f), "abc-40.500000");
    EXPECT_EQ(built(vec2<float>(1, 2)), "( 1.000000, 2.000000 )");
    EXPECT_EQ(built(vec3<float>(1, 2, 3)), "( 1.000000, 2.000000, 3.000000 )");
    EXPECT_EQ(built(vec4<float>(1, 2, 3, 4)), "{ 1.000000, 2.000000, 3.000000, 4.000000 }");
    EXPECT_EQ(built(_Box2{1, 2, 3, 4}), built(vec4<float>(1, 2, 3, 4)));
}

TEST(StringBuilderA, PrintsEveryKindOfPiece) {
    const auto built = [](const auto&... pieces) { return Built<StringBuilderA>(pieces...); };
    const KString c = L"c";
    EXPECT_EQ(built(Intern(L"a"), InternA("b"), &c, L"d", -4, UINT_MAX), "abcd-44294967295");
    EXPECT_EQ(built(vec2<int>(1, 2), vec3<int>(3, 4, 5), vec4<int>(6, 7, 8, 9)),
              "{ 1, 2 }{ 3, 4, 5 }{ 6, 7, 8, 9 }");
    // The narrow builder puts two and three floats in braces, where the wide one uses parentheses.
    EXPECT_EQ(built(vec2<float>(1, 2), vec3<float>(3, 4, 5)),
              "{ 1.000000, 2.000000 }{ 3.000000, 4.000000, 5.000000 }");
    EXPECT_EQ(built(vec4<float>(1, 2, 3, 4)), "{ 1.000000, 2.000000, 3.000000, 4.000000 }");
    EXPECT_EQ(built(_Box2{1, 2, 3, 4}), built(vec4<float>(1, 2, 3, 4)));
}

TEST(StringBuilderA, AddsSeveralTextsAtOnceItsOwnAmongThem) {
    StringBuilderA builder(4);
    builder.Add(InternA("a"), nullptr, InternA(""), InternA("b"));
    // The builder's own pieces count as they were before the call: Buffer() adds "ab" and Buffer()
    // + 1 adds "b", although the text grows from 2 to 27 characters and outgrows its 4 places
    // meanwhile.
    builder.Add("-long enough to move-", builder.Buffer(), nullptr, "-", builder.Buffer() + 1);
    builder += builder;
    EXPECT_EQ(TextOf(builder), "ab-long enough to move-ab-bab-long enough to move-ab-b");
}

TEST(Builders, ConvertWhatTheLocaleCanExpress) {
    const ErrorLog log;
    // In the "C" locale the euro sign has no narrow form. The whole piece is dropped, its 'b'
    // included, and nothing is logged.
    EXPECT_EQ(Built<StringBuilderA>("a", L"b\u20AC"), "a");

    const Utf8Locale locale;
    EXPECT_EQ(Built<StringBuilderA>(L"\u20AC\xD83D\xDE00"), "\xE2\x82\xAC\xF0\x9F\x98\x80");
    StringBuilder wide;
    wide += "\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The last sequence lacks its third byte, so this piece is dropped as a whole too, this time
    // with a message.
    wide += "cut short \xE2\x82";
    EXPECT_STREQ(wide.Buffer(), L"\u20AC\xD83D\xDE00");
    EXPECT_THAT(log.Messages(), ElementsAre(L"Bad string"));
}

TEST(StringBuilderArrayToStr, JoinsInOneExactBlock) {
    TestAllocator allocator;
    StringBuilderArrayToStr joined;
    const char* texts[] = {"ab", "", nullptr, "cde"};
    joined.AssembleStrings(texts, 4);
    EXPECT_EQ(TextOf(joined), "abcde");
    EXPECT_EQ(allocator.Allocations(), 1);
    EXPECT_EQ(allocator.LastSize(), 8u + 6);

    StringBuilderArrayToStr copy = joined;
    // The second input is now the block that the next join replaces, so it must be read before it
    // is released: "ab" and "abcde" give "ababcde".
    texts[1] = joined.Buffer();
    joined.AssembleStrings(texts, 2);
    EXPECT_EQ(TextOf(joined), "ababcde");
    EXPECT_EQ(TextOf(copy), "abcde");

    joined.AssembleStrings(texts, -1);
    copy.SetCapacity(10);
    EXPECT_EQ(TextOf(joined) + TextOf(copy), "");

    copy.Reset();
    allocator.FailAll();
    // A count of 1 keeps this call to the literal, as texts[1] still points to the buffer of an
    // earlier join. When the block cannot be had, the old one is released as well.
    joined.AssembleStrings(texts, 1);
    EXPECT_EQ(joined.Buffer(), nullptr);
    EXPECT_EQ(joined.Count(), 0);
    EXPECT_EQ(allocator.LiveBlocks(), 0);
}

TEST(TokenizeString, AppendsWhatStandsBetweenWholeDelimiters) {
    // Each list starts with "kept" to show that pieces are appended. A delimiter at the start
    // yields an empty piece, one at the end yields none. In "a:b:::c" the leftmost "::" counts,
    // which leaves ":c". An empty delimiter or text adds nothing.
    const struct {
        KStringA text, delimiter;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a;b;;c", ";", {"kept", "a", "b", "", "c"}}, {";a;", ";", {"kept", "", "a"}},
        {"a:b:::c", "::", {"kept", "a:b", ":c"}},     {"a;b", "", {"kept"}},
        {"a;b", KStringA('\0', 1), {"kept"}},         {"", ";", {"kept"}},
        {KStringA(nullptr), ";", {"kept"}},
    };
    for (const auto& [text, delimiter, expected] : cases) {
        _ArrayList<KStringA> list;
        list.Add("kept");
        TokenizeString(text, delimiter, list);
        std::vector<std::string> pieces;
        for (const KStringA& piece : list) pieces.push_back(Bytes(piece));
        EXPECT_EQ(pieces, expected) << Bytes(text);
    }
}

TEST(TokenizeString, SplitsAnElementOfTheListThatItFills) {
    _ArrayList<KStringA> list;
    list.Add("a;b;c");
    list.Add(";");
    // Text and delimiter are elements of the list, which may move them as it grows, so the split
    // must not rely on where they stood.
    TokenizeString(list[0], list[1], list);
    EXPECT_THAT(list, testing::ElementsAre("a;b;c", ";", "a", "b", "c"));
}

}  // namespace
}  // namespace VEK::Objects
