/*
 * Exercises XPlane for each scalar type in Precisions: its normalised equation, the square and
 * hatch curves it is drawn with, and the polygon where it cuts a box. Cut and Hatches turn results
 * into double points, so one table of expected values serves every type. The drawing takes its
 * size from the world box, so the tests that draw call SetWorldBox first.
 */
#include "vek/surfaces/XPlane.h"

#include <algorithm>
#include <limits>

#include "support/MeshChecks.h"
#include "vek/curves/ListOfCurves.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::IsEmpty;
using testing::Pointwise;
using Point = vec3<double>;
using Points = std::vector<Point>;

template <class T>
Points Cut(const XPlane<T>& plane, const SBox3& box) {
    ListOfPoints3D<T> polygon;
    plane.IntersectWithBox(box, polygon);
    return Points(polygon.begin(), polygon.end());
}

/// The plane z = 0 about the origin, drawn with this range.
template <class T>
std::vector<Points> Hatches(double range) {
    XPlane<T> plane(0, 0, 1, 0);
    // The range is 50 times the box's diagonal: for 1000 the box reaches from -10 to 10, and 50 *
    // 20 gives 1000 again.
    plane.SetWorldBox(SBox3(-range / 100, 0, 0, range / 100, 0, 0));
    ListOfCurves<T> curves;
    plane.GetSampleCurves(curves, 0);
    std::vector<Points> hatches;
    for (const Curve<T>* curve : curves) hatches.push_back(Tessellated(*curve).WorldPositions());
    return hatches;
}

template <class T>
class Planes : public testing::Test {};
TYPED_TEST_SUITE(Planes, Precisions);

TYPED_TEST(Planes, KeepAUnitNormal) {
    using Plane = XPlane<TypeParam>;
    using Vector = vec3<TypeParam>;
    // D is scaled with the normal: (3, 0, -4) has length 5, so 10 becomes 2. In float the squares
    // of 1e30 and 1e-30 overflow or vanish, so the length must not rest on plain squares. A zero
    // normal gives zeros, not NaN.
    const std::pair<Plane, vec4<double>> cases[] = {
        {Plane(), {1, 0, 0, 0}},
        {Plane(0, 0, 2, 4), {0, 0, 1, 2}},
        {Plane(Vector(3, 0, -4), 10), {0.6, 0, -0.8, 2}},
        {Plane(Vector(0, 3, 0), Vector(5, 7, 1)), {0, 1, 0, -7}},
        {Plane(1e30f, 0, 0, 1e30f), {1, 0, 0, 1}},
        {Plane(Vector(0, 1e30f, 0), Vector(5, 7, 1)), {0, 1, 0, -7}},
        {Plane(Vector(0, 1e-30f, 0), Vector(5, 7, 1)), {0, 1, 0, -7}},
        {Plane(0, 0, 0, 5), {0, 0, 0, 0}},
    };
    for (const auto& [plane, expected] : cases) {
        EXPECT_THAT(vec4(plane.A(), plane.B(), plane.C(), plane.D()), Near(expected, 1e-6));
        EXPECT_NEAR(plane.SignedDistance(plane.GetPointOnPlane()), 0, 1e-6);
    }
    EXPECT_EQ(Plane(0, 0, 2, 4).GeometryOffset(), Point(0, 0, -2));
    // Magnitude decides, not sign, and a tie goes to the lower index.
    EXPECT_EQ(Plane(1, -1, 1, 0).DominantDirectionIndex(), 0);
    EXPECT_EQ(Plane(0, -1, 1, 0).DominantDirectionIndex(), 1);
    EXPECT_EQ(Plane(1, 0, -2, 0).DominantDirectionIndex(), 2);
}

TYPED_TEST(Planes, DrawASquareAboutTheWorldBox) {
    XPlane<TypeParam> plane(0, 0, 1, 0);
    SBox3 world(0, 0, 0, 2, 2, 2);
    world.Tag(&plane);
    plane.SetWorldBox(world);
    // The range has float precision even on a plane of doubles, so the exact comparison needs the
    // cast.
    const double range = static_cast<float>(50 * std::sqrt(12.0));
    EXPECT_EQ(plane.Range(), range);
    EXPECT_EQ(plane.BoundingBox(), world);
    EXPECT_EQ(plane.GetWorldBox().Tag(), nullptr);
    // The box's centre (1, 1, 1) drops onto the plane at (1, 1, 0), and the corners lie one range
    // from there along the axes.
    const Points corners{
        {1, 1 + range, 0}, {1 + range, 1, 0}, {1 - range, 1, 0}, {1, 1 - range, 0}};
    const RecordedMesh mesh = Tessellated(plane, {.counts = {2, 2}});
    EXPECT_THAT(mesh.WorldPositions(), Pointwise(Near(1e-4), corners));
    EXPECT_EQ(mesh.texCoords.at(1), vec2<float>(1, 0));

    XPlane<TypeParam> assigned;
    // Assignment takes the drawn centre along, but the copy constructor below leaves the range at
    // 0, and the copy still compares equal.
    assigned = plane;
    EXPECT_EQ(assigned.Center(), vec3<TypeParam>(1, 1, 0));
    const XPlane<TypeParam> copy(plane);
    EXPECT_EQ(copy, plane);
    EXPECT_EQ(copy.Range(), 0);
    EXPECT_TRUE(copy.BoundingBox().IsEmpty());

    RandomSource<TypeParam> random;
    for (int i = 0; i < 20; ++i) {
        plane.Set(random.Direction(), random.Point());
        plane.SetWorldBox(world);
        const RecordedMesh tilted = Tessellated(plane, {.counts = {3, 4}});
        const auto distance = [&](const Point& p) {
            return plane.SignedDistance(vec3<TypeParam>(p));
        };
        EXPECT_TRUE(LiesOn(tilted, distance));
        // Both diagonals are 2 * range long, which makes the area 2 * range * range.
        EXPECT_NEAR(Area(tilted) / (2 * range * range), 1, 1e-5);
        EXPECT_TRUE(Winds(tilted, Winding::kClockwise));
    }
}

TYPED_TEST(Planes, OneBeyondTheLargestNumberIsDrawnWithoutNaN) {
    // Dividing 100 by the smallest normal number exceeds the largest number of the type, so the
    // unit form of this plane has no finite D.
    XPlane<TypeParam> plane(std::numeric_limits<TypeParam>::min(), 0, 0, 100);
    plane.SetWorldBox(SBox3(0, 0, 0, 1, 1, 1));
    const RecordedMesh mesh = Tessellated(plane, {.counts = {5, 4}});
    EXPECT_EQ(mesh.positions.size(), 20u);
    EXPECT_TRUE(HasNoNaN(mesh));
}

TYPED_TEST(Planes, HatchWindsInLines200Apart) {
    const std::vector<Points> hatches = Hatches<TypeParam>(1000);
    ASSERT_EQ(hatches.size(), 2u);
    const double step = 200 / std::sqrt(2.0);
    const Points starts[] = {
        {{0, 1000, 0}, {1000, 0, 0}, {1000 - step, -step, 0}, {-step, 1000 - step, 0}},
        {{0, 1000, 0}, {-1000, 0, 0}, {step - 1000, -step, 0}, {step, 1000 - step, 0}}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(hatches[i].size(), 16u);
        EXPECT_THAT(Points(&hatches[i][0], &hatches[i][4]), Pointwise(Near(1e-3), starts[i]));
    }
}

TYPED_TEST(Planes, HatchEndsForAnyRange) {
    EXPECT_THAT(Hatches<TypeParam>(0).at(0), testing::Each(Near(Point(), 0)));
    EXPECT_THAT(Hatches<TypeParam>(std::numeric_limits<double>::quiet_NaN()).at(0), IsEmpty());
    // Gaps of 200 would need about 7e27 lines here. The count is capped instead, and the lines
    // must spread so that the last still ends at the far corner.
    const Points vast = Hatches<TypeParam>(1e30).at(0);
    EXPECT_LE(vast.size(), 2u * XPlane<TypeParam>::kMaxHatchGaps + 4);
    EXPECT_THAT(vast.back() / 1e30, Near(Point(-1, 0, 0), 1e-4));
}

TYPED_TEST(Planes, CutABoxInOrder) {
    using Plane = XPlane<TypeParam>;
    const SBox3 unit(0, 0, 0, 1, 1, 1);
    // Pointwise compares in order, so the first corner and the direction matter too. A plane
    // through a whole face yields that face, whichever side the box is on, but one that only
    // touches a corner (1, 1, 1, 0) or an edge (1, 1, 0, 0) yields nothing.
    const std::pair<Plane, Points> cases[] = {
        {Plane(0, 0, 1, -0.5), {{0, 0, 0.5}, {1, 0, 0.5}, {1, 1, 0.5}, {0, 1, 0.5}}},
        {Plane(0, 0, 1, 0), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {Plane(0, 1, 0, -1), {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
        {Plane(1, 0, 0, -1), {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}},
        {Plane(1, -1, 0, 0), {{0, 0, 0}, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}}},
        {Plane(1, 1, 1, -1), {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {Plane(1, 1, 1, 0), {}},
        {Plane(1, 1, 0, 0), {}},
        {Plane(0, 0, 1, 5), {}},
        {Plane(0, 0, 0, 0), {}},
    };
    for (const auto& [plane, polygon] : cases) {
        EXPECT_THAT(Cut(plane, unit), Pointwise(Near(1e-6), polygon));
    }
    EXPECT_THAT(Cut(Plane(), SBox3()), IsEmpty());
    const Points far{{100, 100, 101}, {109, 100, 101}, {109, 109, 101}, {100, 109, 101}};
    EXPECT_THAT(Cut(Plane(0, 0, 1, -101), SBox3(100, 100, 100, 109, 109, 109)),
                Pointwise(Near(1e-5), far));
}

TYPED_TEST(Planes, AnyCutIsConvexWithACornerOnEveryCrossedEdge) {
    RandomSource<TypeParam> random;
    for (int i = 0; i < 500; ++i) {
        const vec3<TypeParam> center = random.Point(1000);
        const SBox3 box(Point(center - 5), Point(center + 5));
        const XPlane<TypeParam> plane(random.Direction(), center + random.Point(4));
        const auto isAbove = [&](int corner) {
            return plane.SignedDistance(vec3<TypeParam>(box[corner])) > 0;
        };
        // Flipping one bit leads to the neighbour along one axis, so each edge is met from both
        // ends. Counting from the end above the plane takes a crossed edge once.
        size_t crossedEdges = 0;
        for (int corner = 0; corner < 8; ++corner) {
            for (const int bit : {1, 2, 4}) {
                crossedEdges += isAbove(corner) && !isAbove(corner ^ bit);
            }
        }

        const Points polygon = Cut(plane, box);
        ASSERT_EQ(polygon.size(), crossedEdges);
        for (size_t k = 0; k < polygon.size(); ++k) {
            EXPECT_NEAR(plane.SignedDistance(vec3<TypeParam>(polygon[k])), 0, 1e-3);
            // Neighbours share a face, so the side between them runs along the box's surface.
            const Point next = polygon[(k + 1) % polygon.size()];
            // Corners out of order would make this side a diagonal through the inside of the box.
            EXPECT_EQ(box.ComparePoint((polygon[k] + next) / 2), 1);
        }
    }
}

TYPED_TEST(Planes, CylinderExtremesAreOpposite) {
    // The cylinder has radius 2 and reaches from z = -1 to 1: (-3, 4, -1) gives 2 * (-0.6, 0.8) on
    // the lower cap, and a direction with z = 0 takes the upper cap for its high point.
    const std::pair<vec3<TypeParam>, Point> cases[] = {
        {{0, 0, 1}, {0, 0, 1}}, {{1, 0, 0}, {2, 0, 1}}, {{-3, 4, -1}, {-1.2, 1.6, -1}}};
    for (const auto& [direction, expected] : cases) {
        vec3<TypeParam> low, high;
        CylinderExtremePoints(1, 2, direction, low, high);
        EXPECT_THAT(high, Near(expected, 1e-6));
        EXPECT_THAT(low, Near(-expected, 1e-6));
    }
}

}  // namespace
}  // namespace VEK::Objects
