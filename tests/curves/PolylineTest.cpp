/*
 * Checks polylines, whose parameter runs from 0 to 1 with an equal share for each segment: drawing
 * part of the interval, closing, evaluating, filling and reference counting. The last tests cover
 * clip polylines, which add plane sets per locale that copies leave behind. Expected points are
 * written in double and converted to each precision. Most parameters are binary fractions, so
 * results can be compared exactly.
 */
#include "vek/curves/Polyline.h"

#include <bit>
#include <limits>
#include <utility>
#include <vector>

#include "support/ErrorLog.h"
#include "support/MeshChecks.h"
#include "support/TestAllocator.h"
#include "vek/curves/ClipPolyline.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using V = vec3<double>;

template <class T>
ListOfPoints3D<T> Points(const std::vector<V>& points) {
    ListOfPoints3D<T> list;
    for (const V& point : points) list.Add(vec3<T>(point));
    return list;
}

// Two segments of length 1 that meet at parameter 0.5. The first and last points are also the
// smallest and largest corners of the box.
const std::vector<V> kCorner = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}};

// Adding to the bit pattern of a positive float moves it up by that many representable values,
// also across a power of two. The value must be positive: for a negative one the same step leads
// away from zero, downwards.
float UlpsAbove(float value, int ulps) {
    return std::bit_cast<float>(std::bit_cast<int>(value) + ulps);
}

TEST(NearlyEqualUlps, AllowsEightUnitsAlsoAcrossZero) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_TRUE(NearlyEqualUlps(1, UlpsAbove(1, 8)));
    EXPECT_TRUE(NearlyEqualUlps(-UlpsAbove(1, 8), -1));
    EXPECT_TRUE(NearlyEqualUlps(-0.0f, 0.0f));
    // Counts through zero: four steps on one side and four on the other make 8, and the fifth step
    // below makes 9.
    EXPECT_TRUE(NearlyEqualUlps(4 * tiny, -4 * tiny));
    EXPECT_FALSE(NearlyEqualUlps(1, UlpsAbove(1, 9)));
    EXPECT_FALSE(NearlyEqualUlps(4 * tiny, -5 * tiny));
    // Each value is 2^30 units from zero, so the distance does not fit into a signed 32-bit
    // integer. A difference that wrapped to a negative number would look small.
    EXPECT_FALSE(NearlyEqualUlps(2, -2));  // 2^31 units apart
}

template <class T>
class Polylines : public testing::Test {};
TYPED_TEST_SUITE(Polylines, Precisions);

TYPED_TEST(Polylines, DrawThePartOfTheirIntervalClampedToTheEnds) {
    constexpr TypeParam kNaN = std::numeric_limits<TypeParam>::quiet_NaN();
    // Parameter 0.25 is the middle of the first segment, hence x = 5.5. An interval of no length,
    // or one beyond the end, still draws two equal points, and a reversed one draws backwards. A
    // NaN bound counts as the start.
    const struct {
        TypeParam lower, upper;
        std::vector<V> drawn;
    } kCases[] = {{0, 1, kCorner},
                  {0.25, 0.75, {{5.5, 0, 0}, {6, 0, 0}, {6, 0.5, 0}}},
                  {0.5, 0.5, {{6, 0, 0}, {6, 0, 0}}},
                  {0.75, 0.25, {{6, 0.5, 0}, {5.5, 0, 0}}},
                  {-3, 1e30f, kCorner},
                  {2, 3, {{6, 1, 0}, {6, 1, 0}}},
                  {kNaN, 1, kCorner}};
    Polyline<TypeParam> polyline(Points<TypeParam>(kCorner), false);
    for (const auto& [lower, upper, drawn] : kCases) {
        polyline.Interval() = {lower, upper};
        const RecordedMesh mesh = Tessellated(polyline);
        EXPECT_EQ(mesh.WorldPositions(), drawn) << lower << " to " << upper;
        EXPECT_EQ(mesh.type, kLineStrip);
        // The box covers the whole polyline, whatever part of it the interval selects.
        EXPECT_EQ(polyline.BoundingBox().Min(), kCorner.front());
        EXPECT_EQ(polyline.BoundingBox().Max(), kCorner.back());
    }
}

TYPED_TEST(Polylines, CloseUnlessTheirEndsAlreadyMeet) {
    const auto closed = [](const std::vector<V>& points) {
        return Tessellated(Polyline<TypeParam>(Points<TypeParam>(points), true)).WorldPositions();
    };
    EXPECT_EQ(closed(kCorner), std::vector({kCorner[0], kCorner[1], kCorner[2], kCorner[0]}));
    // The last point is 8 float units from the first and counts as the same, so no closing point
    // is added. At 9 units the ends are apart and a fourth point appears. The unit is that of
    // float in both precisions.
    EXPECT_EQ(closed({{5, 0, 0}, {6, 0, 0}, {UlpsAbove(5, 8), 0, 0}}).size(), 3);
    EXPECT_EQ(closed({{5, 0, 0}, {6, 0, 0}, {UlpsAbove(5, 9), 0, 0}}).size(), 4);
}

TYPED_TEST(Polylines, EvaluateAlongEqualShares) {
    // The closing side counts as a fourth segment, so each side takes a quarter: 0.875 is the
    // middle of the last one, between (0, 1, 0) and the origin.
    const Polyline<TypeParam> square(Points<TypeParam>({{}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                                     true);
    const std::pair<TypeParam, V> kCases[] = {
        {0.5, {1, 1, 0}}, {0.875, {0, 0.5, 0}}, {1, {}}, {-1, {}}, {1e30f, {}}};
    for (const auto& [t, point] : kCases) EXPECT_EQ(V(square.EvaluatePosition(t)), point) << t;

    // Filled with three points so that a call which leaves the list alone can be told from one
    // that writes to it. At the corner 0.5 two directions meet and none is written, and order 0
    // asks for none.
    ListOfPoints3D<TypeParam> derivatives = Points<TypeParam>(kCorner);
    square.EvaluatePosition(0.5, 1, derivatives);
    square.EvaluatePosition(0.875, 0, derivatives);
    EXPECT_EQ(derivatives.Count(), 3);
    square.EvaluatePosition(0.875, 1, derivatives);
    ASSERT_EQ(derivatives.Count(), 1);
    // The derivative is the vector of the side itself, (0, 0, 0) - (0, 1, 0), and is not
    // multiplied by the four shares per unit.
    EXPECT_EQ(V(derivatives[0]), V(0, -1, 0));
}

TYPED_TEST(Polylines, ReadingAClosedOneDoesNotGrowItsPoints) {
    ListOfPoints3D<TypeParam> points = Points<TypeParam>(kCorner);
    // Leaves no spare room, so appending the closing point to this list would need an allocation.
    points.SetCapacity(points.Count());
    const Polyline<TypeParam> triangle(points, true);
    const ListOfInts counts;
    Recorder out;

    // Created last, so that setting up the polyline and the recorder is not counted.
    const TestAllocator allocator;
    EXPECT_TRUE(triangle.SamplePoints(&out.vb, &out.ib, counts, nullptr));
    EXPECT_EQ(V(triangle.EvaluatePosition(1)), kCorner[0]);
    EXPECT_EQ(allocator.Allocations(), 0);
}

TYPED_TEST(Polylines, NeedNoMoreThanOnePoint) {
    const Polyline<TypeParam> empty;
    EXPECT_FALSE(Tessellated(empty).succeeded);
    EXPECT_TRUE(empty.BoundingBox().IsEmpty());
    EXPECT_EQ(V(empty.EvaluatePosition(0.5)), V());

    // A single point has no direction, so it yields no derivatives, yet it is drawn as two equal
    // positions.
    const Polyline<TypeParam> dot(Points<TypeParam>({{1, 2, 3}}), true);
    ListOfPoints3D<TypeParam> derivatives;
    EXPECT_EQ(V(dot.EvaluatePosition(0.5, 1, derivatives)), V(1, 2, 3));
    EXPECT_EQ(derivatives.Count(), 0);
    EXPECT_EQ(V(dot.EvaluatePosition(INFINITY)), V(1, 2, 3));
    EXPECT_EQ(Tessellated(dot).WorldPositions(), std::vector(2, V(1, 2, 3)));
}

TYPED_TEST(Polylines, OnlyAClosedOneCanBeFilled) {
    const ErrorLog log;
    for (const bool closed : {false, true}) {
        Polyline<TypeParam> polyline(Points<TypeParam>(kCorner), closed);
        // Switching filling off is accepted without a message for open polylines too. Only
        // switching it on for the open one is refused, which leaves exactly one message for both
        // rounds.
        polyline.Fillable(false);
        polyline.Fillable(true);
        EXPECT_EQ(polyline.Fillable(), closed);
    }
    EXPECT_THAT(log.Messages(), ElementsAre(L"Cannot fill opened polyline."));
}

TYPED_TEST(Polylines, AListHoldsOneReferenceToEach) {
    const AutoPtr polyline = New<Polyline<TypeParam>>();
    {
        ListOfPolylines<TypeParam> list;
        list.Add(polyline.Get());
        const ListOfPolylines<TypeParam> copy(list);
        // One reference is held by the pointer above and one by each list. Both lists are gone
        // after the block, which leaves one.
        EXPECT_EQ(polyline->RefCount(), 3);
    }
    EXPECT_EQ(polyline->RefCount(), 1);
}

/// Locales are only compared, so any two addresses serve.
ALocale* SomeLocale(int which) {
    // Static, so that the same number gives the same address in each call.
    static double places[2];
    return reinterpret_cast<ALocale*>(&places[which]);
}

TYPED_TEST(Polylines, AClipPolylineFindsTheOldestSetOfALocale) {
    using Set = typename ClipPolyline<TypeParam>::ListOfFloat4Sets;
    ClipPolyline<TypeParam> outline(Points<TypeParam>(kCorner), true);
    // The first and third sets share a locale, and a lookup must return the one that was added
    // first.
    Set* const sets[] = {New<Set>(SomeLocale(0)), New<Set>(SomeLocale(1)), New<Set>(SomeLocale(0))};
    for (Set* set : sets) outline.GeneratedPlaneSets(set);
    EXPECT_EQ(outline.GeneratedPlaneSets(SomeLocale(0)), sets[0]);
    EXPECT_EQ(outline.GeneratedPlaneSets(SomeLocale(1)), sets[1]);
    outline.ClearPlaneSets();
    EXPECT_EQ(outline.GeneratedPlaneSets(SomeLocale(0)), nullptr);
}

TYPED_TEST(Polylines, AClipPolylinesCopiesTakeAllButItsSets) {
    using Set = typename ClipPolyline<TypeParam>::ListOfFloat4Sets;
    const auto addSet = [](ClipPolyline<TypeParam>& outline) {
        Owned<Set> set(New<Set>(SomeLocale(0)));
        if (outline.GeneratedPlaneSets(set.get())) outline.GeneratedPlaneSets(set.release());
    };
    const ListOfPoints3D<TypeParam> points = Points<TypeParam>(kCorner);
    // The points are built outside the sweep, so failures hit only the outlines, their sets and
    // the copies.
    SweepAllocationFailures([&] {
        ClipPolyline<TypeParam> outline(points, true), assigned({}, false);
        outline.Invert(true);
        outline.Bound(SBox3(1, 2, 3, 4, 5, 6));
        addSet(outline);
        // The target gets a set of its own to show that assignment also drops what it had before.
        addSet(assigned);
        const ClipPolyline<TypeParam> copy(outline);
        assigned = outline;
        // Without as_const the two pointers would differ in type, and the type of the braced list
        // could not be deduced.
        for (const ClipPolyline<TypeParam>* other : {&copy, &std::as_const(assigned)}) {
            EXPECT_TRUE(other->Invert());
            EXPECT_EQ(other->Bound().Max(), V(4, 5, 6));
            EXPECT_EQ(other->GeneratedPlaneSets(SomeLocale(0)), nullptr);
            // Points may be missing after a failed allocation, but then all of them: the box is
            // either empty or reaches the last corner.
            const SBox3 box = other->BoundingBox();
            EXPECT_TRUE(box.IsEmpty() || all(box.Max() == kCorner.back()))
                << "some points are lost";
        }
    });
}

}  // namespace
}  // namespace VEK::Objects
