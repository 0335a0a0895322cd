/*
 * Checks strings whose hash is cached and whose text belongs to someone else, for narrow and wide
 * characters. Typed tests build them through `Loose`, which opens up the protected members and
 * keeps only a pointer, so each text is held in a named `KString` that outlives the strings on it.
 * Tests outside the typed suite cover what depends on signedness, letter case or the locale.
 */
#include "vek/strings/UString.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "TextFixtures.h"
#include "support/TestAllocator.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

/// A string outside any table, with the protected members in reach.
template <class T>
struct Loose : UStringOf<T> {
    using Base = UStringOf<T>;

    Loose() = default;
    explicit Loose(const T* text) : Base(text) {}
    Loose(const T* text, int length) : Base(text, length) {}

    using Base::ForceDelete;
    using Base::MakeDeletable;
    using Base::SetBuffer;
    using Base::UseCount;
};

template <class T>
class InternedString : public testing::Test {};
TYPED_TEST_SUITE(InternedString, CharacterTypes);

TEST(TextHash, MultipliesBy31AndTakesNarrowCharactersAsSigned) {
    int length = -1;
    EXPECT_EQ(UString::HashCodeOfString(nullptr, &length), 0u);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(UString::HashCodeOfString(L"ab", &length), 97u * 31 + 98);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(UString::HashCodeOfString(L"\xE9\xFFFF", nullptr), 233u * 31 + 65535);
    // The byte 0xE9 is -23 as a signed char, so the hash wraps to 2^32 - 23, while the wide 0xE9
    // above counts as 233.
    EXPECT_EQ(UStringA::HashCodeOfString("\xE9", nullptr), 0u - 23);
    EXPECT_EQ(UStringA::HashCodeOfIString("Ab\xE9", &length), (97u * 31 + 98) * 31 - 23);
    EXPECT_EQ(length, 3);

    std::wstring text;
    unsigned expected = 0;
    // Checks every length from 1 to 40. With characters this large the sum passes 32 bits at the
    // fifth one, so both sides must wrap alike from there on.
    for (wchar_t ch = 0xFF00; text.size() < 40; ++ch) {
        text += ch;
        expected = expected * 31 + ch;
        EXPECT_EQ(UString::HashCodeOfString(text.c_str(), &length), expected);
        EXPECT_EQ(length, std::ssize(text));
    }
}

TYPED_TEST(InternedString, CachesItsHashUntilTheTextIsSetWithItsLength) {
    const TypeParam a[] = {'a', 0};
    const TypeParam b[] = {'b', 0};
    Loose<TypeParam> string(a, 1);
    EXPECT_EQ(string.HashCode(), 97u);
    string.SetBuffer(b);
    // Setting a buffer without a length leaves the cached 97 in place. `CreateHashCode` works out
    // 98 from the new text but does not store it, as the next line shows.
    EXPECT_EQ(string.CreateHashCode(), 98u);
    EXPECT_EQ(string.FastHash(), 97u);
    string.SetBuffer(b, 1);
    EXPECT_EQ(string.HashCode(), 98u);
}

TYPED_TEST(InternedString, EqualityIsIdentityButOrderIsByText) {
    const auto text = Make<TypeParam>("abc");
    const auto twinText = text;
    const auto highText = Make<TypeParam>("\xE9");
    const Loose<TypeParam> string(text), twin(twinText), high(highText), null;

    // The copy is another object on the same buffer, so equality compares buffers. `twin` has
    // equal text in a buffer of its own and is therefore unequal, though neither less nor greater.
    EXPECT_TRUE(string == Loose<TypeParam>(string));
    EXPECT_TRUE(string != twin && string <= twin && string >= twin && !(string < twin));
    EXPECT_EQ(string.Compare(twin), 0);
    // Order takes characters as unsigned, unlike the narrow hash: 0xE9 counts as 233 and follows
    // 'a' (97), where a signed -23 would precede it.
    EXPECT_EQ(string.Compare(high), -1);
    EXPECT_TRUE(high > string && null < string);
    EXPECT_TRUE(string == twinText.Buffer() && string < highText.Buffer());
    EXPECT_TRUE(string == KString(L"abc") && string < KString(L"abd") && string != KString());
    EXPECT_TRUE(null == KString(nullptr) && null.Compare(nullptr) == 0);
}

TEST(UString, ComparesWithoutCaseInLowerCase) {
    EXPECT_EQ(Intern(L"B")->Compare(*Intern(L"a")), -1);
    EXPECT_GT(Intern(L"B")->CompareNoCase(*Intern(L"a")), 0);
    // Tells lower case from upper: '_' (0x5F) lies between 'B' (0x42) and 'b' (0x62), so folding
    // to upper case would reverse this result.
    EXPECT_GT(Intern(L"B")->CompareNoCase(*Intern(L"_")), 0);
    EXPECT_EQ(Intern(L"aB")->CompareNoCase(*Intern(L"Ab")), 0);
    EXPECT_EQ(UString().CompareNoCase(*Intern(L"")), 0);
}

TYPED_TEST(InternedString, CopiesShareTheTextButNotTheUseCount) {
    const auto text = Make<TypeParam>("ab");
    Loose<TypeParam> source(text), target;
    source.UseCount(3);
    target.UseCount(4);
    // Assigning a string to itself must keep its count of 3, while assigning it to another resets
    // the target's count from 4 to 0.
    source = *&source;
    target = source;
    EXPECT_EQ(source.UseCount(), 3);
    const Loose<TypeParam> constructed = source;
    for (const auto* copy : {&std::as_const(target), &constructed}) {
        EXPECT_EQ(copy->Buffer(), text.Buffer());
        EXPECT_EQ(copy->Length(), 2);
        EXPECT_EQ(copy->HashCode(), 97u * 31 + 98);
        EXPECT_EQ(copy->UseCount(), 0);
    }
}

TYPED_TEST(InternedString, ADeletableStringHasANegativeLengthAndKeepsItsText) {
    const TestAllocator allocator;
    const auto text = Make<TypeParam>("hello");
    auto* const string = new Loose<TypeParam>(text);
    string->MakeDeletable();
    // A second call must not turn the length positive again.
    string->MakeDeletable();
    EXPECT_EQ(string->Length(), -5);
    EXPECT_EQ(string->GetLen(), size_t{0} - 5);
    KString copy;
    EXPECT_EQ(Bytes(*string->ToKString(&copy)), "hello");

    // The one live block is the string object: both `KString`s are still alive when the count
    // drops to 0.
    EXPECT_EQ(allocator.LiveBlocks(), 1);
    string->ForceDelete();
    EXPECT_EQ(allocator.LiveBlocks(), 0);
}

TYPED_TEST(InternedString, ToKStringMakesATargetWhenGivenNone) {
    EXPECT_EQ(Bytes(*Owned<KString>(Loose<TypeParam>().ToKString(nullptr))), kInvalid);

    const KStringOf<TypeParam> text('x', 100);
    SweepAllocationFailures([&] {
        const Owned<KString> copy(Loose<TypeParam>(text).ToKString(nullptr));
        // Null means that the target itself could not be made. A target that was made holds the
        // whole text or is marked invalid, never a part of it.
        if (!copy) return;
        EXPECT_THAT(Bytes(*copy), testing::AnyOf(Bytes(text), kInvalid));
    });
}

TEST(UStringA, MeetsWideTextThroughTheLocale) {
    const UStringA& string = *InternA("\xC3\xA9\xF0\x9F\x98\x80");
    const KString wide = L"\xE9\xD83D\xDE00";
    EXPECT_TRUE(*InternA("") == wide) << "the C locale cannot express the text";

    const Utf8Locale locale;
    KString target;
    EXPECT_STREQ(*string.ToKString(&target), wide);
    EXPECT_TRUE(string == wide);
    // Where `wchar_t` has 32 bits this spells the emoji as one character instead of a surrogate
    // pair, and both spellings must compare equal.
    EXPECT_TRUE(string == KString(L"\xE9\U0001F600"));
    EXPECT_FALSE(InternA("a\xC3")->ToKString(&target)->IsOK());
}

}  // namespace
}  // namespace VEK::Objects
