/*
 * Checks truncated cones, cones and cylinders by comparing their meshes, outlines, boxes and
 * evaluated points with values worked out by hand or taken from circles. Many tests build a
 * frustum through Tilted or Upright, tessellate it into a recorded mesh and compare that vertex by
 * vertex. Meshes are expected ring by ring from the top down, whereas evaluation counts v from the
 * bottom up. Mesh positions are relative to the bottom centre unless a request gives an offset, so
 * tests that need absolute places read WorldPositions instead.
 */
#include "vek/solids/Cone.h"

#include <climits>
#include <limits>
#include <numbers>

#include "support/MeshChecks.h"
#include "support/TestAllocator.h"
#include "vek/curves/Circle.h"
#include "vek/curves/LineSegment.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/solids/Cylinder.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::Pointwise;
using Points = std::vector<vec3<double>>;

template <class T>
class Cones : public testing::Test {};
// Runs each TYPED_TEST of this suite once per type in Precisions, so expected values must hold
// within the tolerance of the coarsest type as well.
TYPED_TEST_SUITE(Cones, Precisions);

/// A truncated cone that can live on the stack.
template <class T>
struct Frustum : TruncatedCone<T> {
    using TruncatedCone<T>::TruncatedCone;
};

template <class T>
Frustum<T> Tilted(T topRadius, T bottomRadius) {
    // The axis has length 3, not 1, so a missing normalisation would show as a height of 12
    // instead of 4. The bottom centre lies away from the origin to keep relative and absolute
    // positions apart.
    return {topRadius, bottomRadius, 4, {1, -2, 2}, {10, -20, 30}};
}

/// From radius 2 at the origin to radius 1 at z = 3.
template <class T>
Frustum<T> Upright() {
    return {1, 2, 3, {0, 0, 1}, {}};
}

TYPED_TEST(Cones, SizesAreNeverNegativeAndTheAxisIsUnit) {
    using T = TypeParam;
    // Negative sizes lose their sign. The axis of length 5 must become a unit vector: the top
    // centre is then at z = 1 + 3 = 4, where the raw axis would put it at 16.
    const Frustum<T> frustum(-1, -2, -3, {0, 0, 5}, {1, 1, 1});
    EXPECT_THAT(vec3(frustum.TopRadius(), frustum.BottomRadius(), frustum.Height()),
                Near(vec3(1, 2, 3), 0));
    EXPECT_THAT(frustum.TopCenter(), Near(vec3(1, 1, 4), 1e-6));
    EXPECT_THAT(Frustum<T>().HeightDir(), Near(vec3(0, 1, 0), 0));

    const auto radii = [](const auto& shape) { return vec2(shape.TopRadius(), shape.Radius()); };
    Cylinder<T> cylinder({}, {0, 2, 0}, 4, -0.5);
    Cone<T> cone({}, {0, 2, 0}, 4, -0.5);
    EXPECT_THAT(radii(cylinder), Near(vec2(0.5, 0.5), 0));
    EXPECT_THAT(radii(cone), Near(vec2(0.0, 0.5), 0));
    // The setter must drop the sign as the constructor does. A cylinder's top radius has to follow
    // the new radius, while a cone's stays 0.
    cylinder.Radius(-3);
    cone.Radius(-3);
    EXPECT_THAT(radii(cylinder), Near(vec2(3, 3), 0));
    EXPECT_THAT(radii(cone), Near(vec2(0, 3), 0));
}

// A model matrix cannot change the ratio of top to bottom radius, so general frustums have no
// common unit shape to share. Cones (ratio 0) and cylinders (ratio 1) do, as long as they cover
// the whole turn.
TYPED_TEST(Cones, OnlyConesAndCylindersOverTheWholeTurnAreSharable) {
    using T = TypeParam;
    EXPECT_FALSE(Upright<T>().IsSharable());
    EXPECT_TRUE(Cone<T>().IsSharable());

    Cylinder<T> cylinder;
    EXPECT_TRUE(cylinder.IsSharable());
    EXPECT_EQ(PrimitiveCast<TruncatedCone<T>>(&cylinder), &cylinder);
    EXPECT_EQ(PrimitiveCast<Cone<T>>(&cylinder), nullptr);

    Cylinder<T> half;
    half.IntervalU().Upper(0.5);
    // Assignment must carry the interval along with the sizes; otherwise the half cylinder would
    // still claim to be sharable.
    cylinder = half;
    EXPECT_FALSE(cylinder.IsSharable());
}

TYPED_TEST(Cones, TheMeshLiesOnTheSideWithItsTrueNormals) {
    using T = TypeParam;
    // An apex at the top, an apex at the bottom, a cylinder, and a slope in either direction. The
    // two apex cases matter most for normals, because a ring of radius 0 has no radial direction
    // of its own.
    for (const auto& [top, bottom] : {std::pair<T, T>{0, 2}, {2, 0}, {2, 2}, {1, 3}, {3, 1}}) {
        SCOPED_TRACE(testing::Message() << "top " << top << ", bottom " << bottom);
        const Frustum<T> cone = Tilted(top, bottom);
        const int columns = 200;
        const RecordedMesh mesh = Tessellated(cone, {.counts = {columns, 7}});
        ASSERT_TRUE(HasUnitNormals(mesh));
        EXPECT_TRUE(mesh.succeeded);
        EXPECT_TRUE(IsWellFormed(mesh));
        EXPECT_TRUE(mesh.texCoords.empty());
        EXPECT_TRUE(LiesInBox(mesh, cone.BoundingBox()));
        EXPECT_TRUE(Winds(mesh, Winding::kClockwise));
        EXPECT_TRUE(Winds(Tessellated(cone, {.leftHanded = false}), Winding::kCounterClockwise));

        const double slant = std::hypot(4.0, bottom - top);
        // The lateral area is pi * (top + bottom) * slant. For radii 1 and 3 the slant is hypot(4,
        // 2) = 4.47 and the area about 56.2. Flat facets fall slightly short of that, and 200
        // columns keep the gap well under the tolerance.
        EXPECT_NEAR(Area(mesh), std::numbers::pi * (top + bottom) * slant, 0.01);

        const vec3<float> axis = vec3<float>(1, -2, 2) / 3;
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            const float height = dot(mesh.positions[i], axis);
            // Seven rings make six steps from height 4 down to 0, and the integer division i /
            // columns gives the ring. Vertex 450 is in ring 2, at height 4 - 8 / 6 = 2.67.
            ASSERT_NEAR(height, 4 - 4.0 * (i / columns) / 6, 1e-5);
            // The cross product with a unit axis has the length of the distance from the axis,
            // which must run linearly from the bottom radius to the top radius.
            ASSERT_NEAR(length(cross(mesh.positions[i], axis)),
                        bottom + (top - bottom) * height / 4, 1e-5);

            // The middle ring shows which way the column faces, also for an apex.
            const vec3<float> middle = mesh.positions[3 * columns + i % columns];
            // Ring 3 of 0 to 6 is at height 2, so subtracting 2 * axis leaves the purely radial
            // part.
            const vec3<float> radial = NormalizeVec3(middle - 2 * axis);
            // Perpendicular to the side line, which moves (top - bottom) outwards while it climbs
            // 4. With radii 1 and 3 the normal is (4 * radial + 2 * axis) / 4.47, leaning upwards;
            // with 3 and 1 it leans downwards.
            const vec3<float> normal = (4 * radial + (bottom - top) * axis) / slant;
            ASSERT_THAT(mesh.normals[i], Near(normal, 1e-5));
        }
    }
}

TYPED_TEST(Cones, TheEndRingsAreTheSamplesOfTheEndCircles) {
    using T = TypeParam;
    Frustum<T> cone = Tilted<T>(1, 3);
    cone.IntervalU().LowerUpper(0.125, 0.75);
    // The v interval must not shorten the mesh: the expected rings below still have the full end
    // radii 1 and 3 and lie at the end centres.
    cone.IntervalV().LowerUpper(0.25, 0.5);

    Points expected;
    for (Circle<T> end : {Circle<T>(cone.TopCenter(), 1, cone.HeightDir()),
                          Circle<T>(cone.BottomCenter(), 3, cone.HeightDir())}) {
        end.Interval().LowerUpper(0.125, 0.75);
        const Points ring = Tessellated(end, {.counts = {9}}).WorldPositions();
        expected.insert(expected.end(), ring.begin(), ring.end());
    }
    EXPECT_THAT(Tessellated(cone, {.counts = {9, 2}}).WorldPositions(),
                Pointwise(Near(1e-5), expected));
}

TYPED_TEST(Cones, CountsAreRaisedAndTheTurnIsClamped) {
    auto cone = Upright<TypeParam>();
    // Clamped to the whole turn from 0 to 1. Counts below the minimum become three columns and two
    // rings, so u takes the values 0, 0.5 and 1 and the first and last columns coincide.
    cone.IntervalU() = {-3, 7};
    const Points expected{{1, 0, 3}, {-1, 0, 3}, {1, 0, 3}, {2, 0, 0}, {-2, 0, 0}, {2, 0, 0}};
    for (const int count : {2, 0, INT_MIN}) {
        EXPECT_THAT(Tessellated(cone, {.counts = {count, count}}).positions,
                    Pointwise(Near(1e-6), expected));
    }
}

TYPED_TEST(Cones, AReversedIntervalRunsClockwise) {
    auto cone = Upright<TypeParam>();
    // Samples run from the lower bound to the upper one even when that goes backwards: u = 0.5,
    // 0.25, 0 gives -x, +y, +x.
    cone.IntervalU().LowerUpper(0.5, 0);
    const Points expected{{-1, 0, 3}, {0, 1, 3}, {1, 0, 3}, {-2, 0, 0}, {0, 2, 0}, {2, 0, 0}};
    EXPECT_THAT(Tessellated(cone, {.counts = {3, 2}}).positions, Pointwise(Near(1e-6), expected));
}

// The tolerance is zero on purpose. The sine of a rounded 2 pi is not exactly 0, so computing the
// last column from its angle would leave a tiny y and a crack at the seam; a step added up over
// the rings could likewise miss z = 0.
TYPED_TEST(Cones, TheSeamAndTheLastRingAreExactAtAnyCount) {
    const Cone<TypeParam> cone({}, {0, 0, 1}, 10, 10);
    for (int count = 3; count < 60; ++count) {
        const RecordedMesh mesh = Tessellated(cone, {.counts = {count, count}});
        EXPECT_THAT(mesh.positions.front(), Near(vec3(0, 0, 10), 0));
        EXPECT_THAT(mesh.positions.back(), Near(vec3(10, 0, 0), 0));
    }
}

TYPED_TEST(Cones, IndicesCarryOnInASharedBuilder) {
    const auto cone = Upright<TypeParam>();
    Recorder out(kPositionChannel);
    // Each pass writes six vertices, so the second one's indices must start at 6. Vertices 0 to 2
    // are the top ring and 3 to 5 the bottom ring.
    for (int i = 0; i < 2; ++i) TessellateInto(out, cone, {.counts = {3, 2}});
    EXPECT_TRUE(out.mesh.normals.empty());
    EXPECT_THAT(out.mesh.indices,
                testing::ElementsAreArray(
                    {0, 4, 3, 0, 1, 4, 1, 5, 4, 1, 2, 5, 6, 10, 9, 6, 7, 10, 7, 11, 10, 7, 8, 11}));
}

TEST(DoubleCone, KeepsItsPrecisionFarFromTheOrigin) {
    // Around 1e7 neighbouring floats are 1 apart, so the 0.3 survives only if the centre is
    // subtracted in double before positions are narrowed to float.
    const vec3<double> center(1e7 + 0.3, 1e7 + 0.3, 1e7 + 0.3);
    Frustum<double> far = Upright<double>();
    far.BottomCenter(center);

    const RecordedMesh nearby = Tessellated(Upright<double>());
    EXPECT_THAT(Tessellated(far).positions, Pointwise(Near(1e-6), nearby.positions));
    EXPECT_THAT(Tessellated(far).normals, Pointwise(Near(1e-6), nearby.normals));
    EXPECT_THAT(Tessellated(far, {.offset = vec3(1e7, 1e7, 1e7)}).positions.front(),
                Near(vec3(1.3, 0.3, 3.3), 1e-6));
    EXPECT_THAT(far.EvaluatePosition({0.25, 0.5}) - center, Near(vec3(0.0, 1.5, 1.5), 1e-8));

    ListOfCurves<double> curves;
    far.GetSampleCurves(curves, 2);
    // Curves 0 and 1 are the end circles, so curve 2 is the first generator, and its parameter 1
    // is the bottom end.
    EXPECT_THAT(curves[2]->EvaluatePosition(1) - center, Near(vec3(2, 0, 0), 1e-8));
}

TYPED_TEST(Cones, TheBoxHoldsTheTopAndWithAMarginTheBottom) {
    const SBox3 box = Upright<TypeParam>().BoundingBox();
    // The bottom circle of radius 2 is padded by 0.001 on every axis, which gives 2.001 sideways
    // and -0.001 below. The top is added without padding, so z ends at exactly 3.
    EXPECT_THAT(box.Min(), Near(vec3(-2.001, -2.001, -0.001), 1e-6));
    EXPECT_THAT(box.Max(), Near(vec3(2.001, 2.001, 3.0), 1e-6));
}

TYPED_TEST(Cones, TheOutlineIsTwoWholeCirclesAndTheirGenerators) {
    using T = TypeParam;
    auto cone = Upright<T>();
    // The outline ignores this quarter turn: the circles and the generators are still expected
    // around the whole turn.
    cone.IntervalU().Upper(0.25);
    ListOfCurves<T> curves;
    cone.GetSampleCurves(curves, 5);
    ASSERT_EQ(curves.Count(), 7);

    const Points turn{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    const Points top = Tessellated(*curves[0], {.counts = {5}}).WorldPositions();
    const Points bottom = Tessellated(*curves[1], {.counts = {5}}).WorldPositions();
    for (int i = 0; i < 5; ++i) {
        EXPECT_THAT(top.at(i), Near(turn[i] + vec3(0., 0., 3.), 1e-6));
        EXPECT_THAT(bottom.at(i), Near(2 * turn[i], 1e-6));
        const auto* generator = PrimitiveCast<LineSegment<T>>(curves[2 + i]);
        ASSERT_NE(generator, nullptr);
        EXPECT_THAT(generator->P0, Near(top[i], 1e-6));
        EXPECT_THAT(generator->P1, Near(bottom[i], 1e-6));
    }

    // Curves are appended without clearing the list, and counts below 2 are raised to 2. Each call
    // thus adds two circles and two generators.
    for (const int count : {1, 0, -4}) cone.GetSampleCurves(curves, count);
    EXPECT_EQ(curves.Count(), 7 + 3 * 4);
}

TYPED_TEST(Cones, EvaluationRunsFromTheBottomUpAndAppendsDerivatives) {
    using T = TypeParam;
    auto cone = Upright<T>();
    cone.BottomCenter({10, 0, 0});
    cone.IntervalU().Upper(0.5);
    // The parameter u is a fraction of the whole turn, not of the interval: 0.25 points along +y
    // although the interval ends at 0.5.
    EXPECT_THAT(cone.EvaluatePosition({0.25, 0}), Near(vec3(10, 2, 0), 1e-6));

    ListOfPoints3D<T> derivatives;
    // A marker that must still come first at the end, showing that evaluation leaves earlier
    // entries alone.
    derivatives.Add({7, 7, 7});
    EXPECT_THAT(cone.EvaluatePosition({0.25, 1}, 0, derivatives), Near(vec3(10, 1, 3), 1e-6));
    EXPECT_THAT(cone.EvaluatePosition({0.5, 0.5}, 2, derivatives), Near(vec3(8.5, 0., 1.5), 1e-6));
    EXPECT_THAT(std::vector(derivatives.begin(), derivatives.end()),
                Pointwise(Near(1e-6), Points{{7, 7, 7}, {0, 1, 0}, {0, 0, 3}}));
}

TYPED_TEST(Cones, TransformMeasuresFromTheApex) {
    using T = TypeParam;
    const auto measured = [](T top, T bottom) {
        std::vector<T> v(6);
        // The point is hypot(3, 4) = 5 from the axis and 1 above the bottom. The results are the
        // apex distances of the narrow and wide ends, their radii, then the point's distance from
        // the axis and from the apex along it.
        Frustum<T>(top, bottom, 3, {0, 0, 1}, {0, 0, 10})
            .Transform({3, 4, 11}, v[0], v[1], v[2], v[3], v[4], v[5]);
        return v;
    };
    const T infinity = std::numeric_limits<T>::infinity();
    EXPECT_THAT(measured(0, 2), Pointwise(Near(1e-6), std::vector{0, 3, 0, 2, 5, 2}));
    // The radius shrinks by 1 over height 3, so the apex is 3 * 3 = 9 above the bottom and 6 above
    // the top, and the point is 9 - 1 = 8 from it. Swapping the radii puts the apex 6 below the
    // bottom, hence 6 + 1 = 7.
    EXPECT_THAT(measured(2, 3), Pointwise(Near(1e-6), std::vector{6, 9, 2, 3, 5, 8}));
    EXPECT_THAT(measured(3, 2), Pointwise(Near(1e-6), std::vector{6, 9, 2, 3, 5, 7}));
    // Equal radii never meet in an apex, so the three distances from it are infinite.
    EXPECT_THAT(measured(2, 2), testing::ElementsAre(infinity, infinity, 2, 2, 5, infinity));
}

TYPED_TEST(Cones, WithoutADirectionEverythingShrinksToTheBottomCentre) {
    // A zero axis cannot be normalised, yet it must yield finite points at the centre rather than
    // NaN.
    const Cylinder<TypeParam> cylinder({1, 2, 3}, {}, 4, 5);
    const vec3<double> center(1, 2, 3);
    const RecordedMesh mesh = Tessellated(cylinder);
    EXPECT_TRUE(IsWellFormed(mesh));
    EXPECT_THAT(mesh.WorldPositions(), testing::Each(Near(center, 0)));
    EXPECT_THAT(cylinder.EvaluatePosition({0.25, 0.5}), Near(center, 0));
    EXPECT_THAT(cylinder.BoundingBox().Max(), Near(center, 0.002));
}

TYPED_TEST(Cones, SurviveOddSizesAndCounts) {
    using T = TypeParam;
    using Limits = std::numeric_limits<T>;
    // In float the square of 1e30 overflows, and the square of the smallest denormal is zero in
    // either precision, so unit normals cannot come from naively squared sizes.
    const T sizes[] = {0,       Limits::denorm_min(), 1,
                       T(1e30), Limits::infinity(),   Limits::quiet_NaN()};
    for (const T radius : sizes) {
        for (const T height : sizes) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << ", height " << height);
            const RecordedMesh mesh =
                Tessellated(Cone<T>({}, {1, 2, 2}, height, radius), {.counts = {5, 3}});
            EXPECT_TRUE(IndicesNameVertices(mesh));
            // With an infinite or NaN size just the indices are checked, since the vertices need
            // not be finite.
            if (!std::isfinite(radius + height)) continue;
            EXPECT_TRUE(IsFinite(mesh));
            EXPECT_TRUE(HasUnitNormals(mesh));
        }
    }

    // The product of these counts exceeds what an int can index, so the call must fail before it
    // writes a vertex.
    const RecordedMesh tooMany = Tessellated(Upright<T>(), {.counts = {INT_MAX, INT_MAX}});
    EXPECT_FALSE(tooMany.succeeded);
    EXPECT_TRUE(tooMany.positions.empty());
}

TEST(ConeMemory, ATessellationIsWholeOrAbsent) {
    SweepAllocationFailures([] {
        const Cone<float> cone({}, {0, 0, 1}, 1, 1);
        Recorder out;
        const bool written = cone.GetSamplePoints(&out.vb, &out.ib, 1000, 2, {}, true);
        // Either 1000 columns by 2 rings are written or nothing is; a failed call must not leave
        // half a mesh behind.
        EXPECT_EQ(out.mesh.positions.size(), written ? 2000u : 0u);
        EXPECT_TRUE(IsWellFormed(out.mesh));
    });
}

}  // namespace
}  // namespace VEK::Objects
