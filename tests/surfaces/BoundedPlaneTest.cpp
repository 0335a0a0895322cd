/*
 * Pins down the bounded plane: the order of its grid, the part its intervals select, the swapping
 * of its axes, the limits on its counts, its outline curves, derivatives and sorted corners. Most
 * expectations are small exact numbers on axis-aligned planes, so a changed convention shows as a
 * plain difference. The intervals narrow the mesh and the box but not evaluation or outline, a
 * split several tests rely on. The last test holds FlatGrid to the same mesh for a single face.
 */
#include "vek/surfaces/BoundedPlane.h"

#include <algorithm>
#include <climits>

#include "support/MeshChecks.h"
#include "support/ScopedPrototype.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/primitives/VertexWriter.h"
#include "vek/surfaces/FlatGrid.h"
#include "vek/surfaces/Torus.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Pointwise;
using Points = std::vector<vec3<double>>;

constexpr vec3<float> kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Reorder is brought in as a public name so that the corner test can call it directly.
struct OpenPlane : BoundedPlane<float> {
    using BoundedPlane::BoundedPlane;
    using BoundedPlane::Reorder;
};

// The first row lies at v = 1 and the next at v = 0, while the texture's second coordinate grows
// from 0 to 1 the other way. A single vertex therefore lands on (0, 1, 0), and a count of 0 draws
// nothing.
TEST(BoundedPlane, GridRunsUpUAndDownV) {
    const RecordedMesh mesh = Tessellated(BoundedPlane<float>(), {.counts = {2, 2}});
    EXPECT_THAT(mesh.positions,
                Pointwise(Near(0), Points{{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}}));
    EXPECT_THAT(mesh.texCoords,
                Pointwise(Near(0), std::vector<vec2<float>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_THAT(Tessellated(BoundedPlane<float>(), {.counts = {1, 1}}).positions,
                ElementsAre(Near(kY, 0)));
    EXPECT_TRUE(Tessellated(BoundedPlane<float>(), {.counts = {0, 3}}).positions.empty());
}

TEST(BoundedPlane, IntervalsSelectTheMeshAndBoxAndEndExactly) {
    BoundedPlane<float> plane({}, 4 * kX, 2 * kY, kZ);
    plane.IntervalU().LowerUpper(0.25f, 0.75f);
    plane.IntervalV().Lower(0.5f);
    // With axes of length 4 and 2, u from 0.25 to 0.75 covers x from 1 to 3 and v from 0.5 to 1
    // covers y from 1 to 2. Evaluation ignores the intervals: (1, 1) is still the far corner (4,
    // 2, 0).
    EXPECT_EQ(plane.BoundingBox(), SBox3(1, 1, 0, 3, 2, 0));
    EXPECT_EQ(plane.EvaluatePosition({1, 1}), vec3<float>(4, 2, 0));
    // The ends are compared exactly, because a step added up over thousands of columns would drift
    // off the last edge and open a gap to a neighbour.
    for (const int count : {2, 50, 3000}) {
        const RecordedMesh mesh = Tessellated(plane, {.counts = {count, 42}});
        EXPECT_EQ(mesh.positions.front(), vec3<float>(1, 2, 0));
        EXPECT_EQ(mesh.positions.back(), vec3<float>(3, 1, 0));
        // The last vertex stands at u = 0.75 and v = 0.5, yet its texture coordinate is (1, 1).
        EXPECT_EQ(mesh.texCoords.back(), vec2<float>(1, 1));
    }
}

TEST(BoundedPlane, AxesSwapToAgreeWithTheNormal) {
    // The rule is that u cross v points along the normal. Here Y cross X is -Z against a normal of
    // +Z, so the axes change places, and the normal is cut to unit length.
    BoundedPlane<float> plane({}, kY, kX, 4 * kZ);
    const auto axes = [&plane] {
        return mat3<float>(plane.UAxis(), plane.VAxis(), plane.Normal());
    };
    EXPECT_EQ(axes(), mat3<float>(kX, kY, kZ));
    plane.Normal(-kZ);
    EXPECT_EQ(axes(), mat3<float>(kY, kX, -kZ));
    // The new pair is -Y and X, whose cross product is +Z against -Z, so setting one axis ends up
    // exchanging both.
    plane.UAxis(-kY);
    EXPECT_EQ(axes(), mat3<float>(kX, -kY, -kZ));
    // Passing the axes in the wrong order changes nothing, as they are swapped straight back.
    plane.Axes(plane.VAxis(), plane.UAxis());
    EXPECT_EQ(axes(), mat3<float>(kX, -kY, -kZ));

    EXPECT_EQ(BoundedPlane<float>({}, kY, 2 * kX, {}).Normal(), -kZ);
    // The cross product of these axes is 1e60 and overflows a float, so the normal has to be found
    // without forming it at full size.
    EXPECT_THAT(BoundedPlane<float>({}, 1e30f * kX, 1e30f * kY, {}).Normal(), Near(kZ, 1e-7));
    // The second axis is three times the first, so they span no plane and the normal stays zero.
    EXPECT_EQ(BoundedPlane<float>({}, {1, 2, 3}, {3, 6, 9}, {}).Normal(), vec3<float>());
}

TEST(BoundedPlane, AssignmentLeavesTheIntervalsAndZeroLeavesACount) {
    BoundedPlane<float> source(kZ, kY, kZ, kX), target;
    source.LatitudeNumber(7);
    // A count of 0 is ignored and the 7 before it stays.
    source.LatitudeNumber(0);
    source.IntervalU().Upper(0.5f);
    target = source;
    EXPECT_EQ(target.LatitudeNumber(), 7u);
    EXPECT_EQ(target.LongitudeNumber(), 4u);
    // Assignment takes the corner, axes and counts but leaves the target's own intervals, so the
    // box is the full square. Copy construction below does take the intervals and stops at y =
    // 0.5.
    EXPECT_EQ(target.BoundingBox(), SBox3(0, 0, 1, 0, 1, 2));
    EXPECT_EQ(BoundedPlane(source).BoundingBox(), SBox3(0, 0, 1, 0, 0.5, 2));
}

// The shapes whose counts are set as unsigned. As an int, a count beyond INT_MAX is negative: a
// bounded plane, which takes its counts as they are, refuses one and keeps the count it had; a
// torus raises it to its least grid as it samples. Either way a tessellation that succeeds draws.
TEST(BoundedPlane, RefusesCountsBeyondInt) {
    for (const unsigned count : {0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        BoundedPlane<double> planeD;
        BoundedPlane<float> planeF;
        Torus<double> torusD({}, 3, 1);
        Torus<float> torusF({}, 3, 1);
        // Returns the very shape it was given, so the references in the table stay good as long as
        // the four shapes above live.
        const auto withCounts = [count](auto& shape) -> const APrimitive& {
            shape.LatitudeNumber(count);
            shape.LongitudeNumber(count);
            return shape;
        };
        // Taken from an untouched plane, so the expectation follows the default counts.
        const size_t asBefore = Tessellated(BoundedPlane<float>()).positions.size();
        const struct {
            const char* name;
            const APrimitive& shape;
            size_t vertices;
        } cases[] = {{"BoundedPlane<double>", withCounts(planeD), asBefore},
                     {"BoundedPlane<float>", withCounts(planeF), asBefore},
                     {"Torus<double>", withCounts(torusD), 3 * 3},
                     {"Torus<float>", withCounts(torusF), 3 * 3}};
        for (const auto& [name, shape, vertices] : cases) {
            SCOPED_TRACE(name);
            const RecordedMesh mesh = Tessellated(shape);
            EXPECT_TRUE(mesh.succeeded);
            EXPECT_EQ(mesh.positions.size(), vertices);
        }
        EXPECT_EQ(planeD.LatitudeNumber(), 4u);
        EXPECT_EQ(planeF.LongitudeNumber(), 4u);
    }
    // INT_MAX is the largest count accepted. It is read back but not drawn.
    BoundedPlane<double> largest;
    largest.LatitudeNumber(INT_MAX);
    largest.LongitudeNumber(INT_MAX);
    EXPECT_EQ(largest.LatitudeNumber(), unsigned{INT_MAX});
    EXPECT_EQ(largest.LongitudeNumber(), unsigned{INT_MAX});
}

TEST(BoundedPlane, OnlyARectangleIsSharable) {
    const ScopedPrototype<BoundedPlane<float>> prototype;
    BoundedPlane<float> plane({}, 2 * kX, 3 * kY, kZ);
    plane.Name(prototype.Name());
    EXPECT_TRUE(plane.IsSharable());
    // The axes 2X and X + Y have a dot product of 2, so the shape is no longer a rectangle.
    plane.VAxis(kX + kY);
    EXPECT_FALSE(plane.IsSharable());
}

TEST(BoundedPlane, OutlineIsTheGridLinesOfTheWholeParallelogram) {
    BoundedPlane<float> plane(kZ, 2 * kX, 4 * kY, kZ);
    plane.LatitudeNumber(1);
    plane.LongitudeNumber(3);
    plane.IntervalU().Upper(0.5f);
    ListOfCurves<float> curves;
    plane.GetSampleCurves(curves, 0);
    Points ends;
    for (const Curve<float>* line : curves) {
        for (const float t : {0.0f, 1.0f}) ends.emplace_back(line->EvaluatePosition(t));
    }
    // The end points come in pairs. A longitude number of 3 gives the lines along u at y = 0, 2
    // and 4, and a latitude number of 1 gives the single line along v at x = 0. They reach x = 2
    // although the u interval ends at 0.5.
    const Points expected{{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1},
                          {0, 4, 1}, {2, 4, 1}, {0, 0, 1}, {0, 4, 1}};
    EXPECT_THAT(ends, Pointwise(Near(0), expected));
    // The curves are appended, not replaced: 4 and 4 make 8.
    plane.GetSampleCurves(curves, 0);
    EXPECT_EQ(curves.Count(), 8);
}

TEST(BoundedPlane, DerivativesAreTheAxesAndTheirCrossProduct) {
    const BoundedPlane<float> plane(kZ, 2 * kX, 3 * kY, kZ);
    ListOfPoints3D<float> derivatives;
    // The parameters may lie outside 0 to 1: Z + 2 * 2X - 1 * 3Y is (4, -3, 1). Order 2 adds the
    // cross product 6Z as a third entry, and the lower orders below shrink the same list to 2 and
    // 0.
    EXPECT_EQ(plane.EvaluatePosition({2, -1}, 2, derivatives), vec3<float>(4, -3, 1));
    EXPECT_THAT(std::vector(derivatives.begin(), derivatives.end()),
                Pointwise(Near(0), Points{{2, 0, 0}, {0, 3, 0}, {0, 0, 6}}));
    plane.EvaluatePosition({}, 1, derivatives);
    EXPECT_EQ(derivatives.Count(), 2);
    plane.EvaluatePosition({}, 0, derivatives);
    EXPECT_EQ(derivatives.Count(), 0);
}

TEST(BoundedPlane, ReorderSortsTheCorners) {
    RandomSource<float> random;
    for (int i = 0; i < 90; ++i) {
        const OpenPlane plane(random.Point(), random.Point(), random.Point(), {});
        // Takes the three coordinates in turn, 30 random planes for each.
        const int axis = i % 3;
        std::vector<vec3<float>> expected;
        for (const vec2<float> uv : {vec2<float>(0, 0), {1, 0}, {0, 1}, {1, 1}}) {
            expected.push_back(plane.EvaluatePosition(uv));
        }
        std::ranges::sort(expected, {}, [axis](const auto& p) { return p[axis]; });
        vec3<float> corners[4];
        plane.Reorder(axis, corners);
        EXPECT_THAT(corners, Pointwise(Near(1e-5), expected));
    }
}

TEST(FlatGrid, AFaceIsDrawnAsItsBoundedPlaneFromEitherSide) {
    const vec3<double> origin(1, 2, 3), u(2, 0, 0), v(1, 3, 0);
    // u cross v is (0, 0, 6), so the first normal keeps the axes and the second makes them swap.
    // The face has to make the same swap, or its vertices would come in another order.
    for (const vec3<double> normal : {vec3<double>(kZ), vec3<double>(-kZ)}) {
        Recorder out;
        EXPECT_TRUE(FlatGrid::OfFace(origin, u, v, normal).Write({out.vb, origin}, 4, 3));
        const RecordedMesh plane =
            Tessellated(BoundedPlane(origin, u, v, normal), {.counts = {4, 3}});
        EXPECT_THAT(out.mesh.positions, Pointwise(Near(1e-6), plane.positions));
        EXPECT_THAT(out.mesh.normals, Pointwise(Near(0), plane.normals));
    }
}

}  // namespace
}  // namespace VEK::Objects
