/*
 * Checks tables that keep one string for each distinct text, so that callers can compare pointers.
 * `TableOf` picks the table for a character type, `InternBytes` feeds it and `TextOf` reads the
 * result back, while `CollidingName` supplies texts that must share a bin. Where a `TestAllocator`
 * stands matters: made before a table it also counts what the constructor takes, made after it
 * only what later calls take. The last tests turn to the process-wide tables, up to the end of the
 * process.
 */
#include "vek/strings/UniqueStringTable.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "TextFixtures.h"
#include "support/Race.h"
#include "support/TestAllocator.h"
#include "vek/core/ObjModel.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

template <class T>
using TableOf = std::conditional_t<std::is_same_v<T, char>, UniqueStringTableA, UniqueStringTable>;

template <class T>
class StringTable : public testing::Test {};
TYPED_TEST_SUITE(StringTable, CharacterTypes);

template <class T>
std::string TextOf(const BasicUString<T>* string) {
    // A failed or refused intern shows as "<null>", which keeps it apart from the empty text.
    return string ? Bytes(string->Buffer(), string->GetLen()) : "<null>";
}

/// Names of one length that share their hash in groups of 16, since "Aa" and "BB" hash alike.
std::string CollidingName(int index) {
    std::string name = std::to_string(10000 + index / 16);
    // Each bit picks one of two pairs that both add 2112 (65 * 31 + 97 and 66 * 31 + 66). Index 17
    // gives "10001AaBBBBBB", with the same hash as the other names that start with 10001.
    for (int bit = 0; bit < 4; ++bit) name += (index >> bit & 1) ? "Aa" : "BB";
    return name;
}

template <class T>
UStringOf<T>* InternBytes(BasicStringTable<T>& table, const std::string& bytes) {
    // Each byte is converted by value, so pass ASCII only: where `char` is signed, a higher byte
    // would become a negative number and not the wide character of that code.
    return table.Intern(std::basic_string<T>(bytes.begin(), bytes.end()).c_str());
}

TYPED_TEST(StringTable, EveryFormOfATextGivesTheTablesOneString) {
    TableOf<TypeParam> table, other;
    const auto text = Make<TypeParam>("Box");
    const KString wide = L"Box";
    // Looking a text up does not add it.
    EXPECT_EQ(table[text.Buffer()], nullptr);
    auto* const box = table.Intern(text.Buffer());
    auto* const foreign = other.Intern(wide);
    EXPECT_EQ(TextOf(box), "Box");
    // 'B', 'o' and 'x' are 66, 111 and 120: (66 * 31 + 111) * 31 + 120 = 66987.
    EXPECT_EQ(box->HashCode(), 66987u);
    EXPECT_NE(box->Buffer(), text.Buffer());
    EXPECT_NE(box, foreign);
    EXPECT_THAT((std::array{table.Intern(wide), table.Intern(&wide), table.Intern(foreign),
                            table.Intern(*foreign), table[wide], table[text.Buffer()]}),
                testing::Each(box));
}

TYPED_TEST(StringTable, NullInternsNothingAndIsLookedUpAsTheEmptyText) {
    TableOf<TypeParam> table;
    // The argument keeps its static type, so every kind of null pointer reaches its own overload.
    const auto expectNull = [&](auto null) {
        EXPECT_EQ(table.Intern(null), nullptr);
        EXPECT_EQ(table.CreateUniqueName(null), nullptr);
    };
    expectNull(nullptr);
    expectNull(static_cast<const TypeParam*>(nullptr));
    expectNull(static_cast<KString*>(nullptr));
    expectNull(static_cast<UStringOf<TypeParam>*>(nullptr));
    EXPECT_EQ(table[nullptr], nullptr);

    auto* const empty = table.Intern(KString());
    EXPECT_EQ(TextOf(empty), "");
    EXPECT_EQ(table[nullptr], empty);
}

TEST(UniqueStringTable, AnInvalidStringInternsTheEmptyTextAndANullBufferNothing) {
    UniqueStringTable table;
    EXPECT_EQ(TextOf(table.Intern(KString(nullptr))), "");
    EXPECT_EQ(table.Intern(UString()), nullptr);
}

TYPED_TEST(StringTable, PacksTextsIntoBlocksThatDouble) {
    const TestAllocator allocator;
    {
        // The first block holds 10 characters. "abc" and "defg" take 4 and 5 with their
        // terminators, which leaves one free.
        TableOf<TypeParam> table(257, 10);
        const TypeParam* const first = InternBytes(table, "abc")->Buffer();
        EXPECT_EQ(InternBytes(table, "defg")->Buffer(), first + 4);
        // This one would end exactly at the end of the block.
        const TypeParam* const second = InternBytes(table, "")->Buffer();
        EXPECT_NE(second, first + 9);
        // The second block holds 20 characters: 1 for the empty text and 18 for this one make 19,
        // which still ends before the block does.
        EXPECT_EQ(InternBytes(table, std::string(17, 'x'))->Buffer(), second + 1);

        // 19 used and 101 more take 160 characters, which leaves room for 57 and a terminator.
        const TypeParam* const third = InternBytes(table, std::string(100, 'x'))->Buffer();
        EXPECT_EQ(InternBytes(table, std::string(57, 'x'))->Buffer(), third + 101);
        // 101 + 58 = 159 characters are used, and "y" needs two more, so it starts another block.
        EXPECT_NE(InternBytes(table, "y")->Buffer(), third + 159);
        // Texts handed out earlier stay where they are when blocks are added.
        EXPECT_EQ(Bytes(first, 3), "abc");
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0);
}

TEST(UniqueStringTable, OnlyACollisionTakesMemory) {
    UniqueStringTable table;
    // Made after the table, so the memory that the table starts with is not counted.
    const TestAllocator allocator;
    table.Intern(L"Aa");
    table.Intern(L"Aa");
    EXPECT_EQ(allocator.Allocations(), 0);
    // "BB" hashes to 2112 like "Aa" and lands in the same bin, where a second string needs an
    // allocation. Interning it again finds it there.
    table.Intern(L"BB");
    table.Intern(L"BB");
    EXPECT_EQ(allocator.Allocations(), 1);
}

TYPED_TEST(StringTable, NumbersUniqueNamesWithoutCheckingForCollisions) {
    TableOf<TypeParam> table;
    const KString name = L"Box";
    auto* const box = table.Intern(name);
    auto* const taken = InternBytes(table, "Box_1");
    EXPECT_EQ(TextOf(table.CreateUniqueName(box->Buffer())), "Box_0");
    // The number comes from the use count of the base string, now 1, and "Box_1" is already
    // interned, so the existing string is handed out. Its own count stays 0, hence "Box_1_0"
    // below.
    EXPECT_EQ(table.CreateUniqueName(name), taken);
    EXPECT_EQ(TextOf(table.CreateUniqueName(&name)), "Box_2");
    EXPECT_EQ(TextOf(table.CreateUniqueName(*box)), "Box_3");
    EXPECT_EQ(box->UseCount(), 4);
    EXPECT_EQ(TextOf(table.CreateUniqueName(taken)), "Box_1_0");
    EXPECT_EQ(TextOf(table.CreateUniqueName(KString())), "_0");
    EXPECT_EQ(TextOf(table.CreateUniqueName(Make<TypeParam>("\xE9").Buffer())), "\xE9_0");
}

TYPED_TEST(StringTable, AFailedAllocationAddsNothingAndLosesNothing) {
    SweepAllocationFailures([] {
        // All eight names share one hash and so one bin, and each takes 14 of a block's first 16
        // characters. Interning them thus needs memory both for collisions and for further blocks.
        TableOf<TypeParam> table(3, 16);
        std::vector<UStringOf<TypeParam>*> strings(8);
        for (int i = 0; i < std::ssize(strings); ++i) {
            try {
                // A failure leaves the null that the vector started with, and the loop goes on
                // with the same table, which must still work.
                strings[i] = InternBytes(table, CollidingName(i));
            } catch (const std::bad_alloc&) {
            }
        }
        for (int i = 0; i < std::ssize(strings); ++i) {
            // A name whose interning failed must not be found, and one that succeeded must still
            // give the same pointer.
            EXPECT_EQ(table[Make<TypeParam>(CollidingName(i)).Buffer()], strings[i]);
            EXPECT_THAT(TextOf(strings[i]), testing::AnyOf(CollidingName(i), "<null>"));
        }
    });
}

TYPED_TEST(StringTable, RacingThreadsAgreeOnEveryStringAndShareNoUniqueName) {
    constexpr int kThreads = 6;
    constexpr int kNames = 2000;
    TableOf<TypeParam> table(257, 16);
    // Each thread appends only to its own vectors, so these need no lock.
    std::vector<UStringOf<TypeParam>*> strings[kThreads], uniqueNames[kThreads];
    Race(kThreads, [&](int thread) {
        for (int i = 0; i < kNames; ++i) {
            strings[thread].push_back(InternBytes(table, CollidingName(i)));
            ASSERT_EQ(TextOf(strings[thread].back()), CollidingName(i));
            uniqueNames[thread].push_back(table.CreateUniqueName(KString(L"Box")));
        }
    });
    std::set<UStringOf<TypeParam>*> distinct;
    for (int thread = 0; thread < kThreads; ++thread) {
        // Compares pointers, not texts: a name that two threads added twice would show here.
        EXPECT_TRUE(strings[thread] == strings[0]);
        distinct.insert(uniqueNames[thread].begin(), uniqueNames[thread].end());
    }
    // All threads draw numbers from the use count of one "Box". A number given out twice would
    // leave fewer than 12,000 distinct strings.
    EXPECT_EQ(std::ssize(distinct), kThreads * kNames);
}

TEST(UniqueStringTableA, BinsByUnsignedHashAndKeepsItsStringsThroughRebinning) {
    UniqueStringTableA table;
    UStringA* const box = table.Intern("Box");
    table.Intern("\xE9");
    EXPECT_EQ(table.BinCount(), 257);
    EXPECT_EQ(table.Count(167), 1);
    // The hash is 2^32 - 23, which leaves 235 when divided by 257. A signed remainder would be
    // -23, which is no bin.
    EXPECT_EQ(table.Count(235), 1);
    EXPECT_EQ(table.Count(-1) + table.Count(257), 0);

    EXPECT_TRUE(table.SetBinCount(1));
    TestAllocator allocator;
    allocator.FailAll();
    // Succeeds although every allocation now fails, because the count does not change.
    EXPECT_TRUE(table.SetBinCount(1));
    // -1 and 0 are no valid counts, and 5 would need memory. A refusal leaves the single bin and
    // both strings as they were.
    for (const int count : {-1, 0, 5}) EXPECT_FALSE(table.SetBinCount(count));
    EXPECT_EQ(table.BinCount(), 1);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Count(0), 2);
    EXPECT_EQ(table.Intern("Box"), box);
}

TEST(UniqueStringTableA, MayBeRebinnedWhileOtherThreadsIntern) {
    constexpr int kNames = 1000;
    UniqueStringTableA table;
    Race(4, [&](int thread) {
        for (int i = 0; i < kNames; ++i) {
            // One thread switches between few and many bins before each name, so strings keep
            // changing bins while the others search for them.
            if (thread == 0) table.SetBinCount(i % 2 == 0 ? 7 : 1009);
            ASSERT_EQ(TextOf(InternBytes(table, CollidingName(i))), CollidingName(i));
        }
    });
    EXPECT_EQ(table.Count(), kNames);
}

TEST(UniqueStringTableA, TakesWideTextOnlyWhereTheLocaleExpressesIt) {
    UniqueStringTableA table;
    const KString wide = L"\u20AC";
    UStringA* const empty = table.Intern("");
    EXPECT_EQ(table.Intern(wide), nullptr);
    EXPECT_EQ(table.CreateUniqueName(wide), nullptr);
    // A lookup takes text that the locale cannot express as empty, whereas the two calls above
    // refuse it.
    EXPECT_EQ(table[wide], empty);

    const Utf8Locale locale;
    EXPECT_EQ(TextOf(table.CreateUniqueName(wide)), "\xE2\x82\xAC_0");
}

TEST(ProcessWideTables, ServeInternWithoutTheInstalledAllocator) {
    const TestAllocator allocator;
    const KString wide = L"Box";
    const KStringA narrow = "Box";
    EXPECT_EQ(TextOf(Intern(&wide)), "Box");
    EXPECT_EQ(TextOf(InternA(&narrow)), "Box");
    EXPECT_EQ(Intern(L"Box"), ObjModel::Strings()[L"Box"]);
    EXPECT_EQ(InternA("Box"), ObjModel::StringsA()["Box"]);
    EXPECT_EQ(Intern(static_cast<KString*>(nullptr)), nullptr);
    EXPECT_EQ(InternA(static_cast<KStringA*>(nullptr)), nullptr);
    // Enough names to need collision entries and new blocks, none of which may come from the
    // installed allocator.
    for (int i = 0; i < 2000; ++i) InternBytes(ObjModel::Strings(), CollidingName(i));
    EXPECT_EQ(allocator.Allocations(), 0);
}

// Differs from both standard exit codes, so the test can tell that the destructor ran its check.
constexpr int kNamesIntact = 42;

/// Older than the tables, so it is destroyed later than a static table would be.
struct HostStatic {
    ~HostStatic() {
        // Only the child of the death test sets the pointers, so other processes end with their
        // own status.
        if (!wide) return;
        const bool intact = Intern(L"late") == wide && InternA("late") == narrow &&
                            *wide == L"late" && *narrow == "late";
        // The process is already exiting with a status, and `_Exit` replaces it without running
        // further destructors.
        std::_Exit(intact ? kNamesIntact : EXIT_FAILURE);
    }

    UString* wide = nullptr;
    UStringA* narrow = nullptr;
} host;

TEST(ProcessWideTablesDeathTest, OutliveTheStaticsOfTheHost) {
    const auto exitHoldingNames = [] {
        host.wide = Intern(L"late");
        host.narrow = InternA("late");
        // Runs the destructors of statics, unlike `_Exit`, and so reaches the check in
        // `~HostStatic`.
        std::exit(EXIT_SUCCESS);
    };
    EXPECT_EXIT(exitHoldingNames(), testing::ExitedWithCode(kNamesIntact), "");
}

}  // namespace
}  // namespace VEK::Objects
