/*
 * Checks how a parameter range becomes sample points: clamping an interval, reading sample counts,
 * stepping evenly and tabulating cosines and sines. The interval and count tests use fixed values,
 * while the typed suite repeats its tests for the types in Precisions. Inner points are compared
 * within a tolerance with values worked out in double, but range ends, closed turns and half turns
 * must match exactly.
 */
#include <climits>
#include <cmath>
#include <limits>

#include "support/Matchers.h"
#include "support/TestAllocator.h"
#include "vek/primitives/AngleTable.h"
#include "vek/primitives/ParamInterval.h"
#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/SampleCounts.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

template <class T>
vec4<T> Fields(const ParamInterval<T>& interval) {
    return {interval.Lower(), interval.Upper(), interval.Min(), interval.Max()};
}

template <class T>
vec2<T> OnUnitCircle(const Angle<T>& angle) {
    return {angle.cos, angle.sin};
}

TEST(ParamInterval, KeepsEachEndWithinItsOwnBound) {
    using Interval = ParamInterval<double>;
    // The lower end is held to the minimum and the upper end to the maximum: 0.2 rises to 0.5, 0.8
    // falls to 0.7. Nothing sorts the ends, so 0.9 to 0.1 stays reversed and still counts as
    // whole.
    EXPECT_EQ(Fields(Interval(0.2, 0.8, 0.5, 0.7)), vec4(0.5, 0.7, 0.5, 0.7));
    EXPECT_EQ(Fields(Interval(0.9, 0.1)), vec4(0.9, 0.1, 0.9, 0.1));
    EXPECT_FALSE(Interval(0.9, 0.1).IsPartial());

    Interval interval;
    interval.LowerUpper(-1, 2);
    EXPECT_EQ(interval, Interval());
    interval.Min(0.25);
    interval.Max(0.5);
    EXPECT_EQ(Fields(interval), vec4(0.25, 0.5, 0.25, 0.5));
    // Lowering the minimum leaves the lower end at 0.25, so the interval becomes partial.
    interval.Min(-1);
    EXPECT_TRUE(interval.IsPartial());
    EXPECT_EQ(vec3(interval[0], interval[1], interval[2]), vec3(0.25, 0.5, 0.0));
}

TEST(SampleCounts, OddCountsStayInRange) {
    EXPECT_EQ(ScaleCount(64, 0.33f), 21);
    // INT_MAX has no exact float, and -INFINITY and NAN have no int value, so a plain cast of a
    // float product would not do.
    EXPECT_EQ(ScaleCount(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(ScaleCount(64, -INFINITY), INT_MIN);
    EXPECT_EQ(ScaleCount(64, NAN), 0);

    ListOfInts counts;
    counts.Add(-4);
    counts.Add(9);
    // The 9 now lies past the count, so index 1 must give the fallback 3 and not the old entry.
    counts.SetCount(1);
    EXPECT_EQ(SampleCount(counts, 0), 0);
    EXPECT_EQ(SampleCount(counts, 1, 3), 3);
}

template <class T>
class Stepping : public testing::Test {};
TYPED_TEST_SUITE(Stepping, Precisions);

TYPED_TEST(Stepping, ParametersAreEvenAndExactAtBothEnds) {
    using T = TypeParam;
    RandomSource<T> random;
    for (int count = 2; count < 200; ++count) {
        const T first = random.Number(-1, 1), last = random.Number(-1, 1);
        const ParamSteps<T> steps(first, last, count);
        EXPECT_EQ(vec2(steps[0], steps[count - 1]), vec2(first, last));
        int index = 0;
        for (const T t : steps) {
            ASSERT_NEAR(t, first + (double{last} - first) * index++ / (count - 1), 1e-7);
        }
        EXPECT_EQ(index, count);
    }
    constexpr T kMax = std::numeric_limits<T>::max();
    // The width 2 * kMax overflows T, yet the middle must be 0. A single step must not divide by
    // count - 1.
    EXPECT_EQ(ParamSteps<T>(-kMax, kMax, 3)[1], 0);
    EXPECT_EQ(ParamSteps<T>(2, 3, 1)[0], 2);
    EXPECT_EQ(ParamSteps<T>(2, 3, INT_MIN).Count(), 0);
}

TYPED_TEST(Stepping, AnglesMatchTheStandardFunctions) {
    using T = TypeParam;
    // For float this is about 2.4e-7; for double the 2e-13 applies.
    const double tolerance = std::max<double>(2 * std::numeric_limits<T>::epsilon(), 2e-13);
    RandomSource random;
    for (const int count : {1, 2, 3, 64, 65, 257, 100000}) {
        for (const double first : {0.0, random.Number(-7, 7)}) {
            const double last = random.Number(-7, 7);
            const AngleTable<T> angles(first, last, count);
            ASSERT_EQ(angles.Count(), count);
            for (int i = 0; i < count; ++i) {
                const double angle = first + (last - first) * i / std::max(count - 1, 1);
                ASSERT_THAT(OnUnitCircle(angles[i]),
                            Near(vec2(std::cos(angle), std::sin(angle)), tolerance))
                    << i << " of " << count;
            }
        }
    }
}

TYPED_TEST(Stepping, WholeTurnsCloseAndHalfTurnsReachThePoleExactly) {
    using T = TypeParam;
    for (int count = 2; count < 300; ++count) {
        const AngleTable<T> turn(ParamInterval<T>(0.1, 1.1), kTurn, count);
        EXPECT_EQ(OnUnitCircle(turn[count - 1]), OnUnitCircle(turn[0]));
        const AngleTable<T> half(ParamInterval<T>(), kTurn / 2, count);
        EXPECT_EQ(OnUnitCircle(half[0]), vec2<T>(1, 0));
        // The sine of a rounded pi is not 0, so plain std::sin would miss this pole.
        EXPECT_EQ(OnUnitCircle(half[count - 1]), vec2<T>(-1, 0));
    }
    // In float the cosine of 1e-7 rounds to 1, so the cosine alone cannot tell this arc from a
    // closed turn.
    EXPECT_NEAR(AngleTable<T>(0, 1e-7, 2)[1].sin, 1e-7, 1e-12) << "a tiny arc is no whole turn";
}

TYPED_TEST(Stepping, HugeRangesStayOnTheCircleAndHugeTablesFail) {
    using T = TypeParam;
    constexpr T kMax = std::numeric_limits<T>::max();
    for (const int count : {2, 3, 200}) {
        for (const auto angle : AngleTable<T>(ParamInterval<T>(-kMax, kMax), kTurn, count)) {
            ASSERT_NEAR(length(OnUnitCircle(angle)), 1, 1e-6);
        }
    }
    TestAllocator allocator;
    allocator.FailAll();
    EXPECT_TRUE(AngleTable<T>(0, 1, -1));
    EXPECT_FALSE(AngleTable<T>(0, 1, INT_MAX));
}

}  // namespace
}  // namespace VEK::Objects
