/*
 * Checks spheres, disks and tori by drawing them into recorded meshes and comparing vertices,
 * indices, normals and outline circles with values worked out by hand. A drawn mesh holds its
 * positions about the shape's own centre, so the expected points mostly leave the centre out,
 * while evaluated points and bounding boxes include it. Vertices come row by row with u running
 * fastest along a row. Outline curves all go through one helper that compares them in order with a
 * list of expected circles.
 */
#include <climits>

#include "support/MeshChecks.h"
#include "vek/curves/Circle.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/surfaces/Disk.h"
#include "vek/surfaces/Sphere.h"
#include "vek/surfaces/Torus.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Pointwise;
using Point = vec3<double>;
using Points = std::vector<Point>;

constexpr Point kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

struct Ring {
    Point center;
    double radius;
    Point normal;
};

// Compares curve i with ring i, so the order of the outline is part of what is checked, and so is
// the sign of each normal. The count is asserted first because the loop indexes `expected` by the
// curve's position. A failed ASSERT returns from this helper only, and the calling test goes on.
void ExpectCircles(const ListOfCurves<double>& curves, const std::vector<Ring>& expected) {
    ASSERT_EQ(curves.Count(), std::ssize(expected));
    for (int i = 0; i < curves.Count(); ++i) {
        SCOPED_TRACE(i);
        const auto* circle = PrimitiveCast<Circle<double>>(curves[i]);
        ASSERT_NE(circle, nullptr);
        EXPECT_THAT(circle->Center(), Near(expected[i].center, 1e-12));
        EXPECT_NEAR(circle->Radius(), expected[i].radius, 1e-12);
        EXPECT_THAT(circle->Norm(), Near(expected[i].normal, 1e-12));
    }
}

// The seam is compared with exact equality, so the last column has to repeat the first bit for
// bit; evaluating sine and cosine at a full turn in floats would generally miss by a rounding
// error. With 3 columns and 4 rows, vertices 0, 3, 6 and 9 are compared with 2, 5, 8 and 11.
TEST(RoundSurfaces, AFullTurnClosesExactly) {
    const Sphere<float> sphere({}, 10);
    const Disk<float> disk({}, 10, {1, 2, 3});
    const Torus<float> torus({}, 10, 1, {0, 0.6f, 0.8f});
    for (const APrimitive* shape : std::vector<const APrimitive*>{&sphere, &disk, &torus}) {
        for (const int columns : {3, 37, 1000}) {
            const RecordedMesh mesh = Tessellated(*shape, {.counts = {columns, 4}});
            for (int first = 0; first < 4 * columns; first += columns) {
                EXPECT_EQ(mesh.positions.at(first), mesh.positions.at(first + columns - 1));
            }
        }
    }
}

TEST(Sphere, RowsRunFromPoleToPoleAndIntervalsSelect) {
    // A negative radius counts by its size: -2 about (1, 2, 3) gives the box from (-1, 0, 1) to
    // (3, 4, 5).
    Sphere<double> sphere({1, 2, 3}, -2);
    EXPECT_EQ(sphere.BoundingBox(), SBox3(-1, 0, 1, 3, 4, 5));
    const Point x = 2 * kX, y = 2 * kY, z = 2 * kZ;
    // The counts of 2 are raised to 3, since nine points come back. The rows are the +z pole, the
    // equator and the -z pole, and both poles repeat their point once per column.
    EXPECT_THAT(Tessellated(sphere, {.counts = {2, 2}}).positions,
                Pointwise(Near(1e-6), Points{z, z, z, x, -x, x, -z, -z, -z}));

    // Half of u is half a turn and half of v ends at the equator. The third row, which starts at
    // vertex 6, therefore runs through 0, 90 and 180 degrees: x, y, -x.
    sphere.IntervalU().Upper(0.5);
    sphere.IntervalV().Upper(0.5);
    const RecordedMesh quarter = Tessellated(sphere, {.counts = {3, 3}});
    EXPECT_THAT(std::vector(quarter.positions.begin() + 6, quarter.positions.end()),
                Pointwise(Near(1e-6), Points{x, y, -x}));

    // The list starts with one entry to show that the sphere empties it and adds no derivatives,
    // even though order 1 is asked for.
    ListOfPoints3D<double> derivatives;
    derivatives.Add({});
    EXPECT_THAT(sphere.EvaluatePosition({0.25, 0.5}, 1, derivatives), Near(Point(1, 4, 3), 1e-12));
    EXPECT_EQ(derivatives.Count(), 0);
}

TEST(Sphere, SetsTheTypeAlsoUnderAnOverriddenIndexStep) {
    // This override writes nothing and reports success, so the line type seen in the recording has
    // to be set outside the index step.
    struct Unjoined : Sphere<float> {
        bool ComputeIndexBuffer(int, int, int, IVertexBufferBuilder*, IIndexBufferBuilder*,
                                const APrimitiveContext*) const override {
            return true;
        }
    };
    EXPECT_EQ(Tessellated(Unjoined(), {.mode = kWireframe}).type, kLines);
}

TEST(Sphere, OutlineReplacesTheListByParallelsAndMeridians) {
    const Sphere<double> sphere(kX, 3);
    ListOfCurves<double> curves;
    sphere.GetSampleCurves(curves, 2);
    // Two parallels split the height evenly, not the angle: on radius 3 they lie at z = 1 and z =
    // -1, where the circle has radius sqrt(9 - 1). The two meridians stand a quarter turn apart,
    // with normals y and -x.
    const double parallel = std::sqrt(8.0);
    ExpectCircles(curves,
                  {{kX + kZ, parallel, kZ}, {kX - kZ, parallel, kZ}, {kX, 3, kY}, {kX, 3, -kX}});
    // A count of zero or less still leaves one meridian. The same list is passed again, so the
    // four earlier circles have to be gone.
    for (const int count : {0, -5}) {
        sphere.GetSampleCurves(curves, count);
        ExpectCircles(curves, {{kX, 3, kY}});
    }
}

TEST(Disk, RingsRunFromTheCentreToTheSamplesOfTheRim) {
    Circle<double> rim({1, 2, 3}, 2, {1, 1, 1});
    rim.Interval().Upper(0.5);
    // The disk takes the rim's circle but not its halved interval, so u is whole again. Counts of
    // 1 by 1 are raised to 3 columns and 2 rows, which makes the 6 positions.
    Disk<double> disk(rim);
    EXPECT_EQ(Tessellated(disk, {.counts = {1, 1}}).positions.size(), 6u);
    EXPECT_FALSE(disk.IntervalU().IsPartial());

    // The lower end of -1 has to act as 0, because the expected points come from the rim's own
    // samples over 0 to 0.5. Rows then run from half the radius outwards: v = 0.5, 0.75 and 1.
    // Scaling the rim's samples works because they are relative to the centre.
    disk.IntervalU() = {-1, 0.5};
    disk.IntervalV().Lower(0.5);
    const std::vector<vec3<float>> outer = Tessellated(rim, {.counts = {7}}).positions;
    std::vector<vec3<float>> expected;
    for (const float fraction : {0.5f, 0.75f, 1.0f}) {
        for (const vec3<float>& point : outer) expected.push_back(fraction * point);
    }
    EXPECT_THAT(Tessellated(disk, {.counts = {7, 3}}).positions, Pointwise(Near(1e-6), expected));
}

TEST(Disk, ShapeOutlineAndEvaluationAreThoseOfTheRim) {
    Disk<double> disk;
    // The circle through these three points has centre (1, 0, 1) and radius 2. Setting a zero
    // normal afterwards must leave the z normal in place.
    disk = Disk<double>({3, 0, 1}, {1, 2, 1}, {-1, 0, 1});
    disk.Norm({});
    ListOfCurves<double> curves;
    // Drawing the outline twice has to leave a single circle, and the requested count of 9 has no
    // effect on it.
    for (int i = 0; i < 2; ++i) disk.GetSampleCurves(curves, 9);
    ExpectCircles(curves, {{{1, 0, 1}, 2, kZ}});

    ListOfPoints3D<double> derivatives;
    // Unlike the sphere, the disk appends, so the entry already in the list stays in front. At a
    // quarter turn and half the radius, the u derivative still has the rim's full length of 2: it
    // is neither scaled by v nor multiplied by 2 pi.
    derivatives.Add(kZ);
    EXPECT_THAT(disk.EvaluatePosition({0.25, 0.5}, 1, derivatives), Near(Point(1, 1, 1), 1e-12));
    EXPECT_THAT(std::vector(derivatives.begin(), derivatives.end()),
                Pointwise(Near(1e-12), Points{kZ, -2 * kX, 2 * kY}));
}

TEST(Torus, ModelMatrixTurnsZOntoTheAxis) {
    // Both radii count by their size: 3 + 1 = 4 to each side in x and y, and 1 in z. At a quarter
    // of u and of v the point is (1, 2 + 3, 3 + 1).
    Torus<double> torus({1, 2, 3}, -3, -1);
    EXPECT_EQ(torus.ModelMatrix(), mat4<double>::Translation({1, 2, 3}));
    EXPECT_EQ(torus.BoundingBox(), SBox3(-3, -2, 2, 5, 6, 4));
    EXPECT_THAT(torus.EvaluatePosition({0.25, 0.25}), Near(Point(1, 5, 4), 1e-12));

    // An axis of -z gives the plain translation again, with no half turn. An axis of x maps z to x
    // and x to -z, so the thin side of the box moves to x.
    torus.AxisOfSymmetry(-kZ);
    EXPECT_EQ(torus.ModelMatrix(), mat4<double>::Translation({1, 2, 3}));
    torus.AxisOfSymmetry(kX);
    EXPECT_THAT(torus.ModelMatrix(), Near(mat4<double>({-kZ, kY, kX}, {1, 2, 3}), 1e-12));
    EXPECT_EQ(torus.BoundingBox(), SBox3(0, -2, -1, 2, 6, 7));
}

TEST(Torus, VerticesAreTheEvaluatedPointsOfTheIntervals) {
    Torus<double> torus({1, 2, 3}, 3, 1, {0.6, 0, 0.8});
    torus.IntervalU().LowerUpper(0.1, 0.5);
    torus.IntervalV().LowerUpper(0.3, 0.9);
    Points expected;
    // The least grid of 3 by 3 replaces the requested 2 by 2, so each interval is sampled at both
    // ends and the middle. The u loop is the inner one because u varies fastest in the mesh.
    for (const double v : {0.3, 0.6, 0.9}) {
        for (const double u : {0.1, 0.3, 0.5}) expected.push_back(torus.EvaluatePosition({u, v}));
    }
    EXPECT_THAT(Tessellated(torus, {.counts = {2, 2}}).WorldPositions(),
                Pointwise(Near(1e-6), expected));
}

TEST(Torus, NormalsAreUnitForAnyAxisAndZeroWithoutATube) {
    // The square of 1e-30 underflows in float and that of 3e38 overflows, so normals scaled by a
    // squared length would fail for these tubes. With a tube radius of 0, each normal has to be
    // exactly zero.
    for (const float minorRadius : {1.0f, 1e-30f, 3e38f}) {
        EXPECT_TRUE(HasUnitNormals(Tessellated(Torus<float>({}, 3, minorRadius, {1, 2, 3}))));
    }
    EXPECT_THAT(Tessellated(Torus<float>({}, 3, 0)).normals, testing::Each(Near(Point(), 0)));
}

TEST(Torus, IndicesHaveTheirOwnOrderAndNoWireGrid) {
    const Torus<float> torus({}, 3, 1);
    const auto indices = [&](ETessellateMode mode) {
        return Tessellated(torus, {.counts = {3, 3}, .mode = mode}).indices;
    };
    // Sixteen lines: the 12 sides of a 3 by 3 grid and one diagonal in each of its 4 cells, with
    // no side repeated. The wire grid mode gives the same indices as the filled mode, that is,
    // triangles.
    EXPECT_THAT(indices(kWireframe), ElementsAre(0, 1, 0, 4, 0, 3, 1, 2, 1, 5, 1, 4, 5, 2, 3, 4, 3,
                                                 7, 3, 6, 6, 7, 4, 5, 4, 8, 4, 7, 8, 5, 7, 8));
    const std::vector<unsigned> filled = indices(kFilled);
    EXPECT_THAT(std::vector(filled.begin(), filled.begin() + 6), ElementsAre(0, 3, 4, 0, 4, 1));
    EXPECT_EQ(indices(kWireGrid), filled);
}

TEST(Torus, OutlineStaysInItsOwnFrame) {
    ListOfCurves<double> curves;
    // Neither the centre (5, 5, 5) nor the x axis shows in the circles. They are the inner and
    // outer equators (3 - 1 and 3 + 1), the top and bottom circles, and four tube sections a
    // quarter turn apart. A count of 0 does not reduce them.
    Torus<double>({5, 5, 5}, 3, 1, kX).GetSampleCurves(curves, 0);
    ExpectCircles(curves, {{{}, 2, kZ},
                           {{}, 4, kZ},
                           {kZ, 3, kZ},
                           {-kZ, 3, kZ},
                           {3 * kX, 1, kY},
                           {-3 * kX, 1, kY},
                           {3 * kY, 1, kX},
                           {-3 * kY, 1, kX}});
}

// The latitude count reads back as set; the longitude count as an int, so one beyond INT_MAX
// reads as itself less 2^32. Drawing raises both to the least grid.
TEST(Torus, CountsReadBackAsTheTypesOfTheirGetters) {
    // The row of zeros shows that the setters store what they are given; the raising to a least
    // grid does not show in the getters.
    const struct {
        unsigned count;
        int longitudes;
    } cases[] = {{0, 0},
                 {40, 40},
                 {INT_MAX, INT_MAX},
                 {0x80000000u, INT_MIN},
                 {3000000000u, -1294967296},
                 {UINT_MAX, -1}};
    Torus<float> torusF;
    Torus<double> torusD;
    for (const auto& [count, longitudes] : cases) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        torusF.LatitudeNumber(count);
        torusF.LongitudeNumber(count);
        torusD.LatitudeNumber(count);
        torusD.LongitudeNumber(count);
        EXPECT_EQ(torusF.LatitudeNumber(), count);
        EXPECT_EQ(torusD.LatitudeNumber(), count);
        EXPECT_EQ(torusF.LongitudeNumber(), longitudes);
        EXPECT_EQ(torusD.LongitudeNumber(), longitudes);
    }
}

TEST(Torus, AssignmentLeavesTheIntervals) {
    Torus<double> source({1, 2, 3}, 3, 1, kX), target;
    source.LatitudeNumber(0);
    source.LongitudeNumber(5);
    source.IntervalU().Upper(0.5);
    // Assignment carries the shape and both counts, even a latitude count of 0, but the target
    // keeps its own whole u interval. Copy construction, checked last, does take the interval
    // along.
    target = source;
    EXPECT_EQ(target.BoundingBox(), source.BoundingBox());
    EXPECT_EQ(target.LatitudeNumber(), 0u);
    EXPECT_EQ(target.LongitudeNumber(), 5);
    EXPECT_FALSE(target.IntervalU().IsPartial());
    EXPECT_TRUE(Torus(source).IntervalU().IsPartial());
}

}  // namespace
}  // namespace VEK::Objects
