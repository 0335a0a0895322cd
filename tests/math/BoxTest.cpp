/*
 * Runs shared expectations over the plain SBox3 and the packed VBox3 and VRBox3; where the kinds
 * differ, the expected value branches on the type. Spans reads the two corners of a box as double
 * points and matches them, exactly unless a tolerance is given. One typed suite covers all three
 * kinds, one the measures and queries of SBox3 and VBox3, and one the radius of SBox3 and VRBox3.
 * The plain tests at the end look at SBox3 alone or set the kinds side by side.
 */
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "support/ErrorLog.h"
#include "support/Matchers.h"
#include "vek/math/SBox3.h"
#include "vek/math/VBox3.h"
#include "vek/math/VRBox3.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using Point = vec3<double>;

static_assert(sizeof(SBox3) == 64 && sizeof(VBox3) == 48 && sizeof(VRBox3) == 64);
static_assert(alignof(VBox3) == 16 && alignof(VRBox3) == 16);

template <class Box>
std::array<Point, 2> Corners(const Box& box) {
    return {box.Min(), box.Max()};
}

auto Spans(const Point& min, const Point& max, double tolerance = 0) {
    return testing::ResultOf([](const auto& box) { return Corners(box); },
                             ElementsAre(Near(min, tolerance), Near(max, tolerance)));
}

template <class Box>
class AnyBox : public testing::Test {};
using AllBoxes = testing::Types<SBox3, VBox3, VRBox3>;
TYPED_TEST_SUITE(AnyBox, AllBoxes);

// Growing, scaling or transforming an empty box must not give it a real extent, even with amounts
// of 1e30. Its size and centre read as zero, not as values worked out from the bounds that mark it
// as empty.
TYPED_TEST(AnyBox, AnEmptyBoxMeasuresZeroAndStaysEmpty) {
    TypeParam box;
    box.Enlarge(1e30);
    box.Enlarge(Point(1e30, 2, 3));
    box.Scale(2);
    box.TransformAndRebox(mat4<double>::Scaling({2, 2, 2}));
    box.IncludeBox(box);
    box.template IncludePoints<float>(0, nullptr);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.Size(), Point());
    EXPECT_EQ(box.Center(), Point());

    box = TypeParam(0, 0, 0, 1, 1, 1);
    // A negative count is taken as no points, so the unit box set just before is dropped.
    box.template FromPoints<float>(-1, nullptr);
    EXPECT_TRUE(box.IsEmpty());
}

TYPED_TEST(AnyBox, GrowsAndScales) {
    TypeParam box(0, 0, 0, 1, 1, 1);
    box.Enlarge(vec3<float>(1, -2, 0));
    EXPECT_THAT(box, Spans({0, -2, 0}, {2, 1, 1}));
    box.Enlarge(1);
    EXPECT_THAT(box, Spans({-1, -3, -1}, {3, 2, 2}));
    // Scaling works about the centre, and the mask picks the faces that move. On x the centre is 1
    // and the half length 2, so the maximum goes to 1 + 4 = 5; on z they are 0.5 and 1.5, so the
    // minimum goes to 0.5 - 3 = -2.5.
    box.Scale(2, kMaxXPlane | kMinZPlane);
    EXPECT_THAT(box, Spans({-1, -3, -2.5}, {5, 2, 2}));
    box.Scale(0);
    EXPECT_THAT(box, Spans({2, -0.5, -0.25}, {2, -0.5, -0.25}));
}

TYPED_TEST(AnyBox, OnlyABoxIncludedInAnotherGetsAMargin) {
    const vec3<float> points[] = {{1, 5, -2}, {3, 4, 0}, {2, 6, -1}};
    TypeParam fitted, box;
    fitted.FromPoints(3, points);
    box.IncludeBox(fitted);
    EXPECT_THAT(box, Spans({1, 4, -2}, {3, 6, 0}));
    // An empty box took over the first box exactly, but a filled one takes in the second with
    // 0.001 added on each side. The x minimum thus becomes 0.999, though both boxes began at 1.
    box.IncludeBox(TypeParam(1, 5, -1, 2, 7, 0));
    EXPECT_THAT(box, Spans({0.999, 4, -2}, {3, 7.001, 0.001}, 1e-12));
}

TYPED_TEST(AnyBox, FacesFlushWithTheWorldFollowIt) {
    const TypeParam newWorld(-5, 0, -7, 10, 20, 10);
    TypeParam oldWorld(0, 0, 0, 10, 10, 10), box(0, 2, 0, 3, 10, 3);
    // A face moves only if it lies on the old world's face and is named in the mask. The z minimum
    // is flush at 0 and goes to -7; the x maximum is named too, but 3 is not flush with 10.
    box.ExpandWorld(oldWorld, newWorld, kMinZPlane | kMaxXPlane);
    EXPECT_THAT(box, Spans({0, 2, -7}, {3, 10, 3}));
    box.ExpandWorld(oldWorld, newWorld);
    EXPECT_THAT(box, Spans({-5, 2, -7}, {3, 20, 3}));

    // Nothing can be flush with an empty old world: the box keeps its bounds, and the old world
    // takes over the new one.
    oldWorld.Clear();
    box.ExpandWorld(oldWorld, newWorld);
    EXPECT_EQ(Corners(oldWorld)[1], newWorld.Max());
    EXPECT_THAT(box, Spans({-5, 2, -7}, {3, 20, 3}));
}

TYPED_TEST(AnyBox, ReboxingFitsTheTransformedCorners) {
    RandomSource<float> random;
    for (int round = 0; round < 100; ++round) {
        mat4<float> m({random.Point(), random.Point(), random.Point()}, random.Point());
        // Every second round adds a perspective term on a changing axis, so that w becomes 1 + 0.1
        // times that coordinate. Coordinates from -3 to 6 keep w between 0.7 and 1.6; a w of zero
        // would send corners to infinity and spoil the comparison.
        if (round % 2 == 1) m[round % 3][3] = 0.1f;
        std::array<Point, 8> corners;
        SBox3(-1, 2, -3, 4, 5, 6).ToPoints(corners.data());
        for (Point& corner : corners) {
            const vec4<double> image = mat4<double>(m) * vec4<double>(corner, 1);
            corner = image.xyz() / image.w;
        }
        SBox3 expected;
        expected.FromPoints(8, corners.data());

        TypeParam single(-1, 2, -3, 4, 5, 6), precise = single;
        const ADevMatrix device(m);
        // A null matrix must change nothing, or the next call would miss the expected corners.
        single.TransformAndRebox(nullptr);
        single.TransformAndRebox(&device);
        precise.TransformAndRebox(mat4<double>(m));
        EXPECT_THAT(single, Spans(expected.Min(), expected.Max(), 1e-4));
        EXPECT_THAT(precise, Spans(expected.Min(), expected.Max(), 1e-12));
    }
}

TYPED_TEST(AnyBox, CornersAtInfinityGoToTheHorizon) {
    constexpr double kFar = 3.40282e38f;
    mat4<double> divideByZ = mat4<double>::Identity();
    // Makes w equal to z, so the corners at z = 0 are divided by zero while those at z = 1 stay
    // put. Such a division lands at kFar with the sign of the numerator: x = -1 gives -kFar, x = 1
    // gives kFar, and so do both y values.
    divideByZ[2][3] = 1;
    divideByZ[3][3] = 0;
    TypeParam box(-1, 1, 0, 1, 2, 1);
    box.TransformAndRebox(divideByZ);
    // The packed boxes count a zero numerator as negative.
    const double minZ = std::is_same_v<TypeParam, SBox3> ? 0 : -kFar;
    EXPECT_THAT(box, Spans({-kFar, 1, minZ}, {kFar, kFar, 1}));
}

TYPED_TEST(AnyBox, CornerIndicesFollowTheSignsOfADirection) {
    // Bits 0, 1 and 2 of an index pick the maximum on x, y and z. Zero counts as positive, so (0,
    // -1, 2) gives 1 + 4 = 5. The nearest corner has the opposite bits: 7 - 4 = 3 for (-1, -1, 2).
    EXPECT_EQ(TypeParam::FarthestBoxCornerIndex({0, -1, 2}), 5);
    EXPECT_EQ(TypeParam::NearestBoxCornerIndex({-1, -1, 2}), 3);
}

template <class Box>
class QueriedBox : public testing::Test {};
using QueriedBoxes = testing::Types<SBox3, VBox3>;
TYPED_TEST_SUITE(QueriedBox, QueriedBoxes);

TYPED_TEST(QueriedBox, Measures) {
    const TypeParam box(1, 1, 1, 5, 3, 4);
    EXPECT_EQ(box.Volume(), 24);
    EXPECT_EQ(box.SurfaceArea(), 52);
    EXPECT_EQ(box.LengthByAxis(2), 3);
    EXPECT_EQ(box[5], Point(5, 1, 4));
    // A slab holds the negated minimum and maximum. Planes point inwards, the minimum faces first
    // and then the maximum ones: plane 5 is 4 - z, positive below the top at z = 4.
    EXPECT_EQ(box.Slab(1), vec2<double>(-1, -3));
    EXPECT_EQ(box.PlaneByAxis(1), vec4<double>(0, 1, 0, -1));
    EXPECT_EQ(box.PlaneByAxis(5), vec4<double>(0, 0, -1, 4));
    EXPECT_EQ(box.PlaneByAxis(6), vec4<double>());
    EXPECT_EQ(TypeParam().PlaneByAxis(0), vec4<double>());
    EXPECT_EQ(TypeParam().Slab(0), vec2<double>());
}

TYPED_TEST(QueriedBox, AxesAreOrderedByLength) {
    // Axes run from shortest to longest. Of two equal axes the lower comes first if they are the
    // shortest, but last if they are the longest: (2, 1, 1) gives 1, 2, 0, while (2, 2, 1) gives
    // 2, 1, 0.
    const std::pair<Point, vec3<int>> cases[] = {{{4, 2, 3}, {1, 2, 0}}, {{2, 2, 1}, {2, 1, 0}},
                                                 {{1, 2, 2}, {0, 2, 1}}, {{2, 1, 1}, {1, 2, 0}},
                                                 {{1, 1, 2}, {0, 1, 2}}, {{1, 1, 1}, {0, 1, 2}}};
    for (const auto& [size, expected] : cases) {
        vec3<int> order;
        TypeParam(0, 0, 0, size.x, size.y, size.z).AxisByLength(order);
        EXPECT_EQ(order, expected);
    }
}

TYPED_TEST(QueriedBox, ComparesPointsAndPlanes) {
    const TypeParam box(0, 0, 0, 1, 1, 1), empty;
    EXPECT_EQ(box.ComparePoint(Point(0.5, 0.5, 0.5)), -1);
    EXPECT_EQ(box.ComparePoint(vec3<float>(0.5, 1, 0.5)), 1);
    EXPECT_EQ(box.ComparePoint(Point(0, 0.5, 2)), 0);
    EXPECT_EQ(empty.ComparePoint(Point()), 0);
    EXPECT_TRUE(box.IsPointInEnlargedBox(Point(-1, 2, 0), 1));
    EXPECT_FALSE(box.IsPointInEnlargedBox(Point(-1, 2.5, 0), 1));
    EXPECT_FALSE(empty.IsPointInEnlargedBox(Point(), 1e31));

    // The result is -1 if no part of the box is behind the plane, 0 if all of it is, and 1
    // otherwise. Over the box x - 1 runs from -1 to 0, hence 1; x + y + z - 4 peaks at -1, hence
    // 0.
    EXPECT_EQ(box.ComparePlane(vec4<float>(1, 0, 0, 0)), -1);
    EXPECT_EQ(box.ComparePlane(vec4<double>(1, 0, 0, -1)), 1);
    EXPECT_EQ(box.ComparePlane(vec4<double>(1, 1, 1, -4)), 0);
    EXPECT_EQ(empty.ComparePlane(vec4<double>(0, 0, 0, 1)), 0);
}

TYPED_TEST(QueriedBox, ComparesBoxes) {
    const TypeParam box(0, 0, 0, 1, 1, 1), touching(1, 0, 0, 2, 1, 1), empty;
    const TypeParam everything(-1e31, -1e31, -1e31, 1e31, 1e31, 1e31);
    EXPECT_TRUE(box.Intersects(touching));
    EXPECT_FALSE(everything.Intersects(empty) || empty.Intersects(everything));
    EXPECT_EQ(box.CompareBox(touching), 0);
    // Here -1 says that the argument lies within this box, equal boxes included, and 1 that this
    // box lies within the argument. Boxes that share just a face intersect, yet give 0.
    EXPECT_EQ(box.CompareBox(box), -1);
    EXPECT_EQ(everything.CompareBox(box), -1);
    EXPECT_EQ(box.CompareBox(everything), 1);
    EXPECT_EQ(box.PlaneCompare(touching), kAllBoxPlanes & ~kMinXPlane);
    EXPECT_EQ(box.PlaneCompare(empty), kNoBoxPlanes);
    EXPECT_EQ(empty.PlaneCompare(box), kAllBoxPlanes);

    TypeParam moved = box;
    moved.Translate(1, 0, 0);
    EXPECT_TRUE(moved == touching && moved != box);
    EXPECT_TRUE(moved.Equals(box, 1));
    EXPECT_FALSE(moved.Equals(box, 0.5));
}

TYPED_TEST(QueriedBox, BadIndicesAreReported) {
    const ErrorLog log;
    const TypeParam box(1, 2, 3, 4, 5, 6);
    vec3<float> corner(9, 9, 9);
    box.Corner(-1, corner);
    // On a bad index SBox3 leaves the output alone, whereas VBox3 writes the minimum corner.
    EXPECT_EQ(corner,
              (std::is_same_v<TypeParam, SBox3> ? vec3<float>(9, 9, 9) : vec3<float>(1, 2, 3)));
    EXPECT_EQ(box[8], box.Min());
    EXPECT_EQ(box.LengthByAxis(3), 0);
    EXPECT_EQ(box.Slab(-1), vec2<double>());
    EXPECT_THAT(log.Messages(),
                ElementsAre(L"box index out of range", L"box index out of range",
                            L"axis index out of range", L"axis index out of range"));
}

TYPED_TEST(QueriedBox, BadAxesAreReportedOnEmptyBoxesToo) {
    const TypeParam empty, full(1, 2, 3, 4, 6, 8);
    for (const TypeParam& box : {empty, full}) {
        SCOPED_TRACE(box.IsEmpty() ? "empty" : "full");
        for (const int axis : {INT_MIN, -1, 3, INT_MAX}) {
            SCOPED_TRACE(axis);
            const ErrorLog log;
            // Starts away from zero, which shows that a bad axis overwrites the output.
            vec2<float> slab(9, 9);
            EXPECT_EQ(box.LengthByAxis(axis), 0);
            EXPECT_EQ(box.Slab(axis), vec2<double>());
            box.Slab(axis, slab);
            EXPECT_EQ(slab, vec2<float>());
            EXPECT_THAT(log.Messages(),
                        ElementsAre(L"axis index out of range", L"axis index out of range",
                                    L"axis index out of range"));
        }
    }

    const ErrorLog log;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(empty.LengthByAxis(axis), 0);
        EXPECT_EQ(empty.Slab(axis), vec2<double>());
        EXPECT_EQ(full.LengthByAxis(axis), axis + 3);
        EXPECT_EQ(full.Slab(axis), vec2<double>(-1 - axis, -4 - 2 * axis));
    }
    EXPECT_THAT(log.Messages(), testing::IsEmpty());
}

template <class Box>
class RoundedBox : public testing::Test {};
using BoxesWithRadius = testing::Types<SBox3, VRBox3>;
TYPED_TEST_SUITE(RoundedBox, BoxesWithRadius);

TYPED_TEST(RoundedBox, TheSphereFollowsTheBounds) {
    TypeParam box;
    EXPECT_EQ(box.Radius(), 0);
    EXPECT_EQ(box.ComparePlaneSphere(vec4<double>(1, 0, 0, 5)), 0);
    const Point points[] = {{0, 0, 0}, {2, 4, 4}};
    // The diagonal (2, 4, 4) is 6 long, so the sphere has radius 3 around (1, 2, 2). The plane x +
    // 2.5 is 3.5 from the centre and clears it; x + 2 and x - 4 are exactly 3 away, and touching
    // counts as crossing.
    box.FromPoints(2, points);
    EXPECT_EQ(box.Radius(), 3);
    EXPECT_EQ(box.ComparePlaneSphere(vec4<float>(1, 0, 0, 2.5)), -1);
    EXPECT_EQ(box.ComparePlaneSphere(vec4<float>(1, 0, 0, 2)), 1);
    EXPECT_EQ(box.ComparePlaneSphere(vec4<double>(1, 0, 0, -4)), 1);
    EXPECT_EQ(box.ComparePlaneSphere(vec4<double>(1, 0, 0, -4.5)), 0);
    box.Scale(2);
    EXPECT_EQ(box.Radius(), 6);
    box.Set(TypeParam(0, 0, 0, 0, 0, 2));
    EXPECT_EQ(box.Radius(), 1);
    box.Clear();
    // A cleared VRBox3 reports -1, although a newly made one reported 0 above.
    EXPECT_EQ(box.Radius(), (std::is_same_v<TypeParam, SBox3> ? 0 : -1));
}

TEST(SBox3, OnlyAssignmentCarriesTheTag) {
    int owner = 0;
    SBox3 tagged(0, 0, 0, 1, 1, 1), assigned, set, including;
    tagged.Tag(&owner);
    assigned = tagged;
    set.Set(tagged);
    // IncludeBox on an empty box carries the tag over just as assignment does, while Set and the
    // copy constructor do not. Clear keeps the tag.
    including.IncludeBox(tagged);
    tagged.Clear();
    EXPECT_EQ(SBox3(tagged).Tag(), nullptr);
    EXPECT_EQ(set.Tag(), nullptr);
    for (const SBox3* box : {&tagged, &assigned, &including}) EXPECT_EQ(box->Tag(), &owner);
}

TEST(SBox3, ShrinksToAnIntersection) {
    SBox3 box(0, 0, 0, 1, 6, 8);
    EXPECT_GT(box.Radius(), 5);
    // The boxes share just the plane x = 1, and such a flat overlap still counts. What remains
    // measures 6 by 8 with a diagonal of 10, so the radius has to drop to exactly 5.
    EXPECT_TRUE(box.IntersectBox(SBox3(1, -1, -1, 2, 9, 9)));
    EXPECT_THAT(SBox3(box.ToBox3()), Spans({1, 0, 0}, {1, 6, 8}));
    EXPECT_EQ(box.Radius(), 5);
    EXPECT_FALSE(box.IntersectBox(SBox3(2, 0, 0, 3, 1, 1)));
    EXPECT_TRUE(box.IsEmpty());
}

TEST(SBox3, EmptinessFollowsTheHostsInfinity) {
    const SBox3 before;
    // IsEmpty compares with the current mInfinity, so a box made before the change no longer
    // counts as empty. The value is static and would reach later tests, hence the restore at the
    // end.
    const Point usual = std::exchange(SBox3::mInfinity, Point(1e9, 1e9, 1e9));
    EXPECT_FALSE(before.IsEmpty());
    EXPECT_EQ(SBox3().Min(), Point(1e9, 1e9, 1e9));
    SBox3::mInfinity = usual;
}

TEST(Boxes, InvertedAxesAreRepairedAndTheEmptyBoxIsNot) {
    SBox3 plain(1, 0, 5, 0, 2, 3), emptyPlain;
    VBox3 packed(1, 0, 5, 0, 2, 3), emptyPacked;
    plain.Normalize();
    emptyPlain.Normalize();
    packed.FixBox();
    emptyPacked.FixBox();
    EXPECT_THAT(plain, Spans({0, 0, 3}, {1, 2, 5}));
    EXPECT_THAT(packed, Spans({0, 0, 3}, {1, 2, 5}));
    EXPECT_TRUE(emptyPlain.IsEmpty() && emptyPacked.IsEmpty());
}

TEST(Boxes, FloatPointsRoundOnlyThePlainBox) {
    const vec3<float> point;
    // Unknown to the compiler, so that the rounding happens at run time.
    const volatile double tenth = 0.1;
    SBox3 plain(-tenth, -tenth, -tenth, tenth, tenth, tenth);
    VBox3 packed(-tenth, -tenth, -tenth, tenth, tenth, tenth);
    plain.IncludePoints(1, &point);
    packed.IncludePoints(1, &point);
    // The point lies inside and moves no face, yet taking in float points rounds the stored bounds
    // of SBox3 to float.
    EXPECT_THAT(plain, Spans({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}));
    EXPECT_THAT(packed, Spans({-0.1, -0.1, -0.1}, {0.1, 0.1, 0.1}));
}

TEST(Boxes, PackedArithmeticAgreesWithPlain) {
    RandomSource random;
    SBox3 previousPlain;
    VBox3 previousPacked;
    int overlaps = 0;
    for (int round = 0; round < 1000; ++round) {
        std::array<Point, 5> points;
        // Whole coordinates, so that boxes often touch.
        for (Point& p : points) p = Point(vec3<int>(random.Point(4)));
        // A count of zero gives an empty box, so empty operands are compared too.
        const int count = random.Integer(0, 5);
        SBox3 plain;
        VBox3 packed;
        plain.FromPoints(count, points.data());
        packed.FromPoints(count, points.data());
        ASSERT_THAT(packed, Spans(plain.Min(), plain.Max()));
        ASSERT_EQ(packed.Intersects(previousPacked), plain.Intersects(previousPlain));
        overlaps += plain.Intersects(previousPlain);
        previousPlain = plain;
        previousPacked = packed;
    }
    // Agreement would prove little if the boxes hardly ever met.
    EXPECT_GT(overlaps, 100);
}

TEST(Boxes, PackedBoxesOnTheHeapAreAligned) {
    const auto one = std::make_unique<VBox3>();
    const auto many = std::make_unique<VRBox3[]>(3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(one.get()) % 16, 0u);
    // A VRBox3 takes 64 bytes, a multiple of 16, so the first element settles the alignment of the
    // rest.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(many.get()) % 16, 0u);
}

}  // namespace
}  // namespace VEK::Objects
