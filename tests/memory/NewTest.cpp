/*
 * Checks New, NewArray and their owners, with SmallBuffer and ProtocolAllocator, for what happens
 * when memory or a constructor fails. Tracked counts living objects and can throw from its
 * constructor. The fixture's destructor then demands that no object and no block is left, so even
 * a test with few checks of its own covers leaks.
 */
#include "vek/memory/New.h"

#include <gmock/gmock.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "support/TestAllocator.h"
#include "vek/memory/ProtocolAllocator.h"
#include "vek/memory/SmallBuffer.h"

namespace VEK::Objects {
namespace {

using testing::Each;
using Testing::TestAllocator;

struct Tracked {
    Tracked() {
        // Throws before counting, because a constructor that fails gets no matching destructor
        // call.
        if (alive == limit) throw std::runtime_error("one too many");
        ++alive;
    }
    virtual ~Tracked() { --alive; }

    static inline int alive = 0;
    static inline int limit = 0;
};

class NewTest : public testing::Test {
protected:
    NewTest() { Tracked::limit = 100; }

    ~NewTest() override {
        EXPECT_EQ(Tracked::alive, 0);
        EXPECT_EQ(mAllocator.LiveBlocks(), 0);
    }

    TestAllocator mAllocator;
};

TEST_F(NewTest, OwnersDestroyAndFreeEvenThroughASecondBase) {
    struct First {
        virtual ~First() = default;
        double padding = 0;
    };
    struct Both : First, Tracked {};
    // Tracked is the second base, so the owner's pointer does not point at the start of the block.
    // Freeing has to find that start first.
    const Owned<Tracked> object(New<Both>());
    const OwnedArray<Tracked> objects(NewArray<Tracked>(5));
    const OwnedArray<const int> numbers(NewArray<int>(3));
    // An int array needs no stored element count, so only the 8-byte header is added: 12 + 8 = 20.
    EXPECT_EQ(mAllocator.LastSize(), 3 * sizeof(int) + 8);
    EXPECT_EQ(Tracked::alive, 6);
    EXPECT_EQ(mAllocator.LiveBlocks(), 3);
}

TEST_F(NewTest, NothingIsConstructedWithoutMemory) {
    struct WithOperators : Tracked, HeapOperators {};
    mAllocator.FailAll();
    EXPECT_EQ(New<Tracked>(), nullptr);
    EXPECT_EQ(NewArray<Tracked>(2), nullptr);
#ifndef __clang__  // which has no -fcheck-new
    // A plain new-expression skips the constructor on null only if the compiler checks the
    // operator's result.
    EXPECT_EQ(new WithOperators, nullptr);
#endif
    EXPECT_EQ(New<WithOperators>(), nullptr);
}

TEST_F(NewTest, ThrowingConstructorLeavesNothingBehind) {
    // Three elements get built and the fourth throws. Those three must be destroyed and the block
    // freed before the exception gets out.
    Tracked::limit = 3;
    EXPECT_THROW(DeleteArray(NewArray<Tracked>(5)), std::runtime_error);
    Tracked::limit = 0;
    EXPECT_THROW(DeleteObject(New<Tracked>()), std::runtime_error);
}

TEST_F(NewTest, CountThatOverflowsFails) {
    // This is 2^61 + 1, and times 8 it wraps to 8, so an unchecked product would give a block for
    // a single element.
    const size_t wrapsToEightBytes = std::numeric_limits<size_t>::max() / 8 + 2;
    EXPECT_EQ(NewArray<double>(wrapsToEightBytes), nullptr);
    EXPECT_EQ(NewArray<Tracked>(wrapsToEightBytes), nullptr);
}

TEST_F(NewTest, SmallBufferTakesTheHeapOnlyBeyondItsInlineCount) {
    const SmallBuffer<double, 4> small(4);
    EXPECT_EQ(mAllocator.Allocations(), 0);
    const SmallBuffer<double, 4> large(5);
    EXPECT_EQ(mAllocator.LiveBlocks(), 1);
    // The comparison also shows that the elements start at zero, inline and on the heap alike.
    EXPECT_EQ(std::vector(small.begin(), small.end()), std::vector<double>(4));
    EXPECT_EQ(std::vector(large.begin(), large.end()), std::vector<double>(5));

    mAllocator.FailAll();
    const SmallBuffer<double, 4> failed(5);
    EXPECT_FALSE(failed);
    // The count is 0 and not the requested 5, so a loop over a failed buffer does nothing.
    EXPECT_EQ(failed.Count(), 0u);
}

TEST_F(NewTest, StandardContainerHearsOfNullAsBadAlloc) {
    std::vector<int, ProtocolAllocator<int>> numbers(10, 7);
    EXPECT_EQ(mAllocator.LiveBlocks(), 1);
    mAllocator.FailAll();
    EXPECT_THROW(numbers.resize(100), std::bad_alloc);
    // The new block is requested before the vector changes, so it keeps its ten old values.
    EXPECT_THAT(numbers, Each(7));
}

TEST(AllocationSweep, FailsEveryAllocationBothWays) {
    std::vector<int> blocksPerRun;
    Testing::SweepAllocationFailures([&] {
        // Stays at -1 if an exception leaves the body before its last line.
        blocksPerRun.push_back(-1);
        const Owned<int> first(New<int>());
        const Owned<int> second(New<int>());
        blocksPerRun.back() = (first ? 1 : 0) + (second ? 1 : 0);
    });
    // A 1 marks a run in which one request returned null, a -1 one in which it threw, and a 2 one
    // that no failure reached. Each way of failing is tried on both requests.
    EXPECT_THAT(blocksPerRun, testing::ElementsAre(2, 1, 1, 2, -1, -1, 2));
}

}  // namespace
}  // namespace VEK::Objects
