/*
 * Checks infinite lines, rays and segments, above all the parameters that their closest point
 * queries return. Linear does the plain geometry with a unit direction, so its parameters are
 * distances. Ray, XLine and LineSegment add a bool that says whether the parameters lie within
 * their limits, and they write the parameters either way. A segment measures from 0 to 1 over its
 * interval instead of by distance.
 */
#include "support/MeshChecks.h"
#include "vek/curves/LineSegment.h"
#include "vek/curves/Linear.h"
#include "vek/curves/Ray.h"
#include "vek/curves/XLine.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::IsEmpty;
using testing::Pointwise;
using V = vec3<double>;

template <class T>
class Lines : public testing::Test {};
TYPED_TEST_SUITE(Lines, Precisions);

TYPED_TEST(Lines, ParametersAreDistances) {
    Linear<TypeParam> line({1, 2, 3}, {0, 0, 5});
    EXPECT_THAT(line.PointAtDistance(2), Near(V(1, 2, 5), 1e-6));
    // A value that no call below should return, so an output left unwritten would be noticed.
    TypeParam t = -1;
    line.ClosestPointTo({7, 7, 10}, t);
    EXPECT_NEAR(t, 7, 1e-6);

    // With no direction the line shrinks to a point, and the parameter becomes 0 rather than the
    // result of a division by zero.
    line.Direction({0, 0, 0});
    line.ClosestPointTo({7, 7, 10}, t);
    EXPECT_EQ(t, 0);
}

TYPED_TEST(Lines, TheShortestLinkIsPerpendicularToBoth) {
    RandomSource<TypeParam> random;
    for (int i = 0; i < 200; ++i) {
        const Linear<TypeParam> a(random.Point(), random.Direction());
        const Linear<TypeParam> b(random.Point(), random.Direction());
        TypeParam s, t;
        a.ClosestPointTo(b, s, t);
        // The distance between two lines is least where the link between them is perpendicular to
        // both, so these dot products test the answer without a second solver.
        const auto link = a.PointAtDistance(s) - b.PointAtDistance(t);
        EXPECT_NEAR(dot(link, a.Direction()), 0, 1e-3);
        EXPECT_NEAR(dot(link, b.Direction()), 0, 1e-3);
    }
}

TYPED_TEST(Lines, SpecialPairsHaveDefiniteClosestPoints) {
    // The first line passes through the origin, the second through (3, 1, 5). Parallel lines have
    // many closest pairs, so the first parameter is set to 0 and the second follows: from x = 3,
    // three units along -x lead back above the origin.
    const struct {
        const char* name;
        vec3<TypeParam> first, second;
        TypeParam s, t;
    } kCases[] = {{"perpendicular", {1, 0, 0}, {0, 1, 0}, 3, -1},
                  {"parallel", {1, 0, 0}, {-1, 0, 0}, 0, 3},
                  {"first is a point", {}, {0, 1, 0}, 0, -1},
                  {"second is a point", {0, 0, 1}, {}, 5, 0},
                  {"both are points", {}, {}, 0, 0}};
    for (const auto& pair : kCases) {
        // Both outputs start at 9 to show that each is written even when a line is only a point.
        TypeParam s = 9, t = 9;
        Linear<TypeParam>({}, pair.first).ClosestPointTo({{3, 1, 5}, pair.second}, s, t);
        EXPECT_EQ(s, pair.s) << pair.name;
        EXPECT_EQ(t, pair.t) << pair.name;
    }
}

TYPED_TEST(Lines, OnlyRaysAndSegmentsLimitTheirParameter) {
    const Ray<TypeParam> ray({}, {1, 0, 0});
    const XLine<TypeParam> line({}, {1, 0, 0});
    const LineSegment<TypeParam> segment({}, {4, 0, 0});
    // The crossing ray starts at (x, y) and runs along +y, so it meets the x axis at -y. Starting
    // at (1, 1) it has already passed the axis, and even the unlimited line says false. A ray
    // includes its origin, while a segment crossed exactly at either end says false.
    const struct {
        TypeParam x, y;
        bool onRay, onLine, onSegment;
    } kCases[] = {{1, -1, true, true, true},    {1, 1, false, false, false},
                  {-1, -1, false, true, false}, {0, -1, true, true, false},
                  {4, -1, true, true, false},   {1, 0, true, true, true}};
    for (const auto& from : kCases) {
        SCOPED_TRACE(testing::Message() << from.x << ", " << from.y);
        const Ray<TypeParam> crossing({from.x, from.y, 0}, {0, 1, 0});
        TypeParam s, t;
        EXPECT_EQ(ray.ClosestPointTo(crossing, s, t), from.onRay);
        EXPECT_EQ(line.ClosestPointTo(crossing, s, t), from.onLine);
        EXPECT_EQ(s, from.x);
        EXPECT_EQ(segment.ClosestPointTo(crossing, s, t), from.onSegment);
        EXPECT_EQ(s, from.x / 4);
        EXPECT_EQ(t, -from.y);
    }
}

TYPED_TEST(Lines, ARayIsUnboundedAndNeverDrawn) {
    const Ray<TypeParam> ray({1, 2, 3}, {0, 2, 0});
    const RecordedMesh mesh = Tessellated(ray);
    EXPECT_FALSE(mesh.succeeded);
    EXPECT_THAT(mesh.positions, IsEmpty());
    // The offset is set to the origin even though drawing fails.
    EXPECT_EQ(mesh.offset, V(1, 2, 3));
    EXPECT_EQ(ray.BoundingBox().Min(), V() - 6981463572480.0);
    EXPECT_EQ(ray.BoundingBox().Max(), V() + 6981463572480.0);
    // Evaluation does not clamp, so -3 lands behind the origin.
    EXPECT_THAT(ray.EvaluatePosition(-3), Near(V(1, -1, 3), 0));
}

TYPED_TEST(Lines, OnlyAssignmentCarriesARaysSettings) {
    Ray<TypeParam> ray({1, 2, 3}, {0, 1, 0});
    ray.SamplingCount(5);
    Ray<TypeParam> copy(ray);
    EXPECT_EQ(copy.Origin(), ray.Origin());
    // The copy constructor takes the geometry but leaves the count at its default of 64.
    EXPECT_EQ(copy.SamplingCount(), 64);
    copy = ray;
    EXPECT_EQ(copy.SamplingCount(), 5);
}

TYPED_TEST(Lines, ASegmentDrawsAndBoundsThePartOfItsInterval) {
    LineSegment<TypeParam> segment({10, 0, 0}, {14, 8, 0});
    segment.Interval().LowerUpper(0.25, 0.75);
    EXPECT_EQ(segment.BoundingBox().Min(), V(11, 2, 0));
    EXPECT_EQ(segment.BoundingBox().Max(), V(13, 6, 0));

    const RecordedMesh mesh = Tessellated(segment);
    // Relative to the segment's start at (10, 0, 0). With a null context below, the points are
    // absolute and the primitive type is set.
    EXPECT_THAT(mesh.positions, Pointwise(Near(0), {V(1, 2, 0), V(3, 6, 0)}));
    EXPECT_FALSE(mesh.type);

    Recorder absolute;
    EXPECT_TRUE(segment.SamplePoints(&absolute.vb, &absolute.ib, ListOfInts(), nullptr));
    EXPECT_THAT(absolute.mesh.positions, Pointwise(Near(0), {V(11, 2, 0), V(13, 6, 0)}));
    EXPECT_EQ(absolute.mesh.type, kLineStrip);

    TypeParam s, t;
    EXPECT_TRUE(segment.ClosestPointTo(Ray<TypeParam>({11.5, 3, -1}, {0, 0, 1}), s, t));
    // The nearest point is 0.375 along the whole segment, and the result counts from the
    // interval's start: (0.375 - 0.25) / 0.5 = 0.25.
    EXPECT_NEAR(s, 0.25, 1e-6);
}

TYPED_TEST(Lines, ASegmentsParameterRunsFromEndToEnd) {
    LineSegment<TypeParam> segment({}, {2, 0, 0});
    TypeParam t;
    // For a point, the end at 1 still counts as within the segment. Beyond it the answer is false,
    // but t is written without clamping.
    EXPECT_TRUE(segment.ClosestPointTo({2, 3, 0}, t));
    EXPECT_EQ(t, 1);
    EXPECT_FALSE(segment.ClosestPointTo({4, 0, 0}, t));
    EXPECT_EQ(t, 2);

    ListOfPoints3D<TypeParam> derivatives;
    derivatives.Add({});
    EXPECT_THAT(segment.EvaluatePosition(0.25, 1, derivatives), Near(V(0.5, 0, 0), 0));
    ASSERT_EQ(derivatives.Count(), 1);
    EXPECT_THAT(derivatives[0], Near(V(2, 0, 0), 0));

    // A segment of no length answers true with 0, as its only point is the closest.
    segment.P1 = segment.P0;
    EXPECT_TRUE(segment.ClosestPointTo({4, 0, 0}, t));
    EXPECT_EQ(t, 0);
}

}  // namespace
}  // namespace VEK::Objects
