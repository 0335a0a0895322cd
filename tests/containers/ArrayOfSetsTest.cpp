/*
 * Checks ArrayOfSets, which keeps its members in one run cut up by offsets, against plain nested
 * vectors. SetsOf copies an array out through its public accessors, so that tests can compare the
 * contents as a whole. Random rounds cover building from pairs and inverting; later tests write
 * the offsets by hand, where a set reaches from its offset to the next one and the last set to the
 * end of the members. The rest pass wrong arguments or let allocations fail, after which the old
 * contents must still be there.
 */
#include "vek/containers/ArrayOfSets.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "containers/Model.h"
#include "support/TestAllocator.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using Sets = std::vector<std::vector<int>>;

// Read two at a time as set and member: 7 and 9 go to set 0, 5 to set 2 and 4 to set 1. Members
// keep the order of their pairs.
constexpr int kPairs[] = {0, 7, 2, 5, 0, 9, 1, 4};
const Sets kSetsOfPairs = {{7, 9}, {4}, {5}};

Sets SetsOf(const ArrayOfSets& array) {
    Sets sets;
    for (int set = 0; set < array.GetNumSets(); ++set) {
        sets.emplace_back(array.GetSet(set), array.GetSet(set) + array.GetSetSize(set));
    }
    return sets;
}

TEST(ArrayOfSets, PairsAndTheirInverseFollowNestedVectors) {
    Dice dice(9);
    ArrayOfSets array, inverse;
    for (int round = 0; round < 200; ++round) {
        Sets model(dice(1, 8)), inverseModel(dice(1, 8));
        std::vector<int> pairs;
        for (int n = dice(0, 20); n > 0; --n) {
            const int set = dice(0, Size(model) - 1);
            const int member = dice(0, Size(inverseModel) - 1);
            pairs.insert(pairs.end(), {set, member});
            model[set].push_back(member);
            inverseModel[member].push_back(set);
        }
        // The pairs come in random set order, but an inverse lists set numbers ascending: the
        // pairs (3, 0) and (1, 0) must give {1, 3} for member 0. A pair drawn twice stays twice.
        for (auto& set : inverseModel) std::ranges::sort(set);

        // With no pairs drawn the count is 0 and the pointer may be null, which must still
        // succeed.
        ASSERT_TRUE(array.AssignFromPairs(Size(model), Size(pairs) / 2, pairs.data()));
        ASSERT_EQ(SetsOf(array), model);
        // The array is reused from round to round, so the capacity must fit this round's pairs
        // exactly and not keep a larger one.
        ASSERT_EQ(array.GetSets().Capacity(), Size(pairs) / 2);
        ASSERT_EQ(array.ComputeMaxSetSize(), Size(std::ranges::max(model, {}, Size<int>)));
        ASSERT_TRUE(inverse.AssignInverse(Size(inverseModel), array));
        ASSERT_EQ(SetsOf(inverse), inverseModel);
        // Source and target are the same object here, so the old sets must not be overwritten
        // before they have been read.
        ASSERT_TRUE(array.AssignInverse(Size(inverseModel), array));
        ASSERT_EQ(SetsOf(array), inverseModel);
    }
}

TEST(ArrayOfSets, IsBuiltByHand) {
    ArrayOfSets array(3);
    // The offsets hold sizes at first, here 3, 0 and 2, until the conversion turns them into
    // running sums.
    array.GetOffsets()[0] = 3;
    array.GetOffsets()[2] = 2;
    ArrayOfSets::ConvertSizesToOffsets(array.GetOffsets());
    // The last set's size is stored nowhere: it is the member count less its offset, 5 - 3 = 2.
    // Member 3 is therefore the first of set 2.
    array.SetSetsSize(5);
    array.GetSets()[3] = 8;
    EXPECT_THAT(array.GetOffsets(), ElementsAre(0, 3, 3));
    EXPECT_EQ(SetsOf(ArrayOfSets(array)), (Sets{{0, 0, 0}, {}, {8, 0}}));
    EXPECT_EQ(SetsOf(ArrayOfSets(2, 1)), (Sets{{}, {0}}));
}

// Offsets that a running sum would wrap, or that a host wrote out of order: every size is the
// span that GetSet gives, within the members and never below zero.
TEST(ArrayOfSets, SizesStayWithinTheMembers) {
    constexpr int kMax = std::numeric_limits<int>::max();
    ArrayOfSets summed(3, 0);
    summed.GetOffsets()[0] = kMax;
    summed.GetOffsets()[1] = 1;
    summed.GetOffsets()[2] = 5;
    ArrayOfSets::ConvertSizesToOffsets(summed.GetOffsets());
    ASSERT_TRUE(summed.SetSetsSize(4));
    EXPECT_THAT(summed.GetOffsets(), ElementsAre(0, kMax, kMax));

    ArrayOfSets byHand(3, 4);
    byHand.GetOffsets()[1] = 3;
    byHand.GetOffsets()[2] = 1;

    // In the first case set 0 would run to INT_MAX and is cut to the 4 members, leaving none for
    // the others. In the second, the offsets 0, 3, 1 give the spans 0 to 3, 3 to 1 (empty) and 1
    // to 4, so members 1 and 2 are in two sets.
    const struct {
        const char* name;
        const ArrayOfSets& array;
        std::vector<int> sizes;
    } cases[] = {{"summed past INT_MAX", summed, {4, 0, 0}}, {"out of order", byHand, {3, 0, 3}}};
    for (const auto& [name, array, sizes] : cases) {
        SCOPED_TRACE(name);
        const int* end = array.GetSets().Data() + array.GetSets().Count();
        for (int set = 0; set < array.GetNumSets(); ++set) {
            EXPECT_EQ(array.GetSetSize(set), sizes[set]) << "set " << set;
            EXPECT_LE(array.GetSet(set) + array.GetSetSize(set), end) << "set " << set;
        }
        EXPECT_EQ(array.ComputeMaxSetSize(), std::ranges::max(sizes));
    }
}

// The running sum is exact; only the offsets written are held within the ints, so sizes that
// take it past INT_MAX or below INT_MIN and back give the true sum again.
TEST(ArrayOfSets, OffsetsAreTheExactSumsHeldWithinTheInts) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // In the second case the sum passes INT_MAX by 1 and then drops by 5, which gives kMax - 4.
    // Adding to the limited offset instead would give kMax - 5. The last size enters no offset.
    const struct {
        std::vector<int> sizes, offsets;
    } cases[] = {
        {{3, 0, 2}, {0, 3, 3}},
        {{kMax, 1, -5, 0}, {0, kMax, kMax, kMax - 4}},
        {{kMin, -1, 5, 0}, {0, kMin, kMin, kMin + 4}},
        {{kMax, kMax, -kMax, -kMax, 3, 0}, {0, kMax, kMax, kMax, 0, 3}},
        {{kMin, kMin, kMax, kMax, 2, 0}, {0, kMin, kMin, kMin, -2, 0}},
    };
    for (const auto& [sizes, offsets] : cases) {
        SCOPED_TRACE(testing::PrintToString(sizes));
        ArrayOfSets array(static_cast<int>(sizes.size()));
        std::ranges::copy(sizes, array.GetOffsets().begin());
        ArrayOfSets::ConvertSizesToOffsets(array.GetOffsets());
        EXPECT_THAT(array.GetOffsets(), testing::ElementsAreArray(offsets));
    }
}

TEST(ArrayOfSets, BadInputChangesNothing) {
    ArrayOfSets array;
    array.AssignFromPairs(3, 4, kPairs);
    // Two sets allow the numbers 0 and 1, but one pair names set 2.
    EXPECT_FALSE(array.AssignFromPairs(2, 4, kPairs));
    EXPECT_FALSE(array.AssignFromPairs(-1, 0, kPairs));
    EXPECT_FALSE(array.AssignFromPairs(3, 4, nullptr));
    // Member 9 needs ten sets in the inverse.
    EXPECT_FALSE(array.AssignInverse(9, array));
    EXPECT_FALSE(array.SetSetsSize(-1));
    EXPECT_EQ(array.GetSet(3), nullptr);
    EXPECT_EQ(array.GetSetSize(-1), 0);
    EXPECT_EQ(SetsOf(array), kSetsOfPairs);

    // Set 0 runs from -100 to 100 and is cut to both members, which are 0; set 1 is left empty.
    // Member 0 is thus in set 0 twice.
    ArrayOfSets wildOffsets(2, 2);
    wildOffsets.GetOffsets()[0] = -100;
    wildOffsets.GetOffsets()[1] = 100;
    EXPECT_TRUE(array.AssignInverse(1, wildOffsets));
    EXPECT_EQ(SetsOf(array), (Sets{{0, 0}}));
}

TEST(ArrayOfSets, IsRebuiltWhollyOrNotAtAllWhenMemoryRunsOut) {
    SweepAllocationFailures([] {
        ArrayOfSets array;
        if (!array.AssignFromPairs(3, 4, kPairs)) return;
        const bool inverted = Succeeds([&] { return array.AssignInverse(10, array); });
        const Sets inverse = {{}, {}, {}, {}, {1}, {2}, {}, {0}, {}, {0}};
        EXPECT_EQ(SetsOf(array), inverted ? inverse : kSetsOfPairs);
    });
}

TEST(ArrayOfSets, IsCopiedWhollyOrNotAtAllWhenMemoryRunsOut) {
    ArrayOfSets source;
    ASSERT_TRUE(source.AssignFromPairs(3, 4, kPairs));
    const Sets before = {{0, 0}};
    for (const Failure how : kFailures) {
        for (const int failing : {1, 2, 3}) {
            // The target is filled before the allocator exists, so its own allocations are not
            // counted.
            ArrayOfSets target(1, 2);
            TestAllocator allocator;
            allocator.FailNth(failing, how);
            Succeeds([&] { return (target = source).GetNumSets() == 3; });
            // A copy may need fewer allocations than `failing`. Then none fails, and the copy must
            // be complete.
            EXPECT_EQ(SetsOf(target), allocator.Failures() > 0 ? before : kSetsOfPairs);
        }
    }
}

}  // namespace
}  // namespace VEK::Objects
