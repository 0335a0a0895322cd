// What random operands cannot show: touching, out parameters, and cases that rounding endangers.

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <numbers>
#include <utility>

#include "OpenCatalogue.h"
#include "support/Matchers.h"
#include "vek/solids/Cone.h"

namespace VEK::Objects {
namespace {

using Testing::Near;
using Testing::OtherPrecision;

template <class T>
using Catalogue = Testing::OpenCatalogue<T>;

// Both out parameters start at this value, so an expectation that leaves one out also checks that
// the test did not write to it. It has to differ from every distance expected here.
constexpr double kUnwritten = 77;
constexpr double kPi = std::numbers::pi;
const SBox3 kCube(-1, -1, -1, 1, 1, 1);

/// A test's answer as 0 or 1, followed by its two out parameters.
using Outcome = vec3<double>;

auto Hit(double first = kUnwritten, double second = kUnwritten) {
    return Near(Outcome(1, first, second), 1e-5);
}

auto Miss(double first = kUnwritten, double second = kUnwritten) {
    return Near(Outcome(0, first, second), 1e-5);
}

// The requires expression picks the call by its number of out parameters: if the catalogue accepts
// one, `second` keeps 77. T sets the precision of the catalogue and of the out parameters.
template <class T, class A, class B>
Outcome FromCatalogue(const A& a, const B& b) {
    T first = kUnwritten, second = kUnwritten;
    bool meets = false;
    if constexpr (requires { Catalogue<T>::Intersect(a, b, first); }) {
        meets = Catalogue<T>::Intersect(a, b, first);
    } else {
        meets = Catalogue<T>::Intersect(a, b, first, second);
    }
    return Outcome(meets, first, second);
}

// Works like FromCatalogue, but the call goes through the first operand. T is named apart from A
// and B, so the operands may differ in precision while the out parameters stay in T.
template <class T, class A, class B>
Outcome FromMember(const A& a, const B& b) {
    T first = kUnwritten, second = kUnwritten;
    bool meets = false;
    if constexpr (requires { a.Intersect(b, first); }) {
        meets = a.Intersect(b, first);
    } else {
        meets = a.Intersect(b, first, second);
    }
    return Outcome(meets, first, second);
}

template <class T>
XPlaneSet<T> SetOf(std::initializer_list<XPlane<T>> planes) {
    return {static_cast<int>(planes.size()), planes.begin()};
}

template <class T>
BoundedPlane<T> Patch(const vec3<T>& corner, const vec3<T>& u, const vec3<T>& v) {
    return {corner, u, v, {}};
}

template <class T>
class Contact : public testing::Test {};
TYPED_TEST_SUITE(Contact, Testing::Precisions);

TYPED_TEST(Contact, OnlyARayNeedsThePlaneAhead) {
    using T = TypeParam;
    const XPlane<T> floor(0, 0, 1, 0), wall(1, 0, 0, 0), farWall(1, 0, 0, -1);
    const Ray<T> ray({0, 0, 5}, {0, 0, 1});
    const XLine<T> line({0, 0, 5}, {0, 0, 1});
    // From z = 5 upwards the plane z = 0 lies at -5. The ray misses it and the line hits it, yet
    // both write the distance.
    EXPECT_THAT(FromCatalogue<T>(ray, floor), Miss(-5));
    EXPECT_THAT(FromCatalogue<T>(line, floor), Hit(-5));
    EXPECT_THAT(FromCatalogue<T>(Ray<T>(), floor), Miss(0));
    // The line is parallel to both walls, so there is no distance to write. It lies in x = 0,
    // which counts as a hit, and beside x = 1, which does not.
    EXPECT_THAT(FromCatalogue<T>(line, wall), Hit());
    EXPECT_THAT(FromCatalogue<T>(line, farWall), Miss());

    // A plane set keeps the side where its planes are not negative, here -z >= 0. That is the part
    // of the line up to -5, which ends before the ray starts.
    const auto below = SetOf<T>({{0, 0, -1, 0}});
    EXPECT_THAT(FromCatalogue<T>(ray, below), Miss(-kUnbounded, -5));
    EXPECT_THAT(FromCatalogue<T>(line, below), Hit(-kUnbounded, -5));

    // The distance is undefined here, so the answer must not depend on what the out parameter held
    // before. Read back as a distance, -1 would put the plane behind the ray.
    T stale = -1;
    EXPECT_TRUE(Catalogue<T>::Intersect(ray, wall, stale)) << "the ray lies in the plane";
}

TYPED_TEST(Contact, PlaneSetClipsByItsFirstFivePlanesInUse) {
    using T = TypeParam;
    // The line starts at z = -5, so the floor admits it from 5 on and the roof at z = 10 up to 15.
    // `excluding` keeps only z <= -20, which leaves nothing of that range.
    const Linear<T> line({-1, 0, -5}, {0, 0, 1});
    const XPlane<T> floor(0, 0, 1, 0), roof(0, 0, -1, 10), excluding(0, 0, -1, -20);
    const auto clip = [&](const XPlaneSet<T>& set) { return FromMember<T>(line, set); };

    EXPECT_THAT(clip(SetOf({floor, roof})), Hit(5, 15)) << "the unused slots exclude x < 0";
    // The excluding plane is the sixth here and has no effect. As the fifth, further down, it
    // empties the range.
    EXPECT_THAT(clip(SetOf({floor, roof, roof, roof, roof, excluding})), Hit(5, 15));
    // The next three planes are parallel to the line and can only keep or drop it whole. At x = -1
    // they evaluate to 0, 1 and -1, and only the negative one drops it.
    EXPECT_THAT(clip(SetOf<T>({floor, roof, {1, 0, 0, 1}})), Hit(5, 15)) << "in the plane";
    EXPECT_THAT(clip(SetOf<T>({floor, roof, {1, 0, 0, 2}})), Hit(5, 15)) << "on the kept side";
    EXPECT_THAT(clip(SetOf<T>({floor, roof, {1, 0, 0, 0}})), Miss()) << "on the excluded side";

    auto set = SetOf({floor, roof, roof, roof, excluding});
    // Clearing the enable mask does not switch the planes off: the fifth still excludes the line.
    // Only the count takes planes out of use, and a count of 0 is a miss rather than an unbounded
    // hit.
    set.PlaneEnableMask(0);
    EXPECT_THAT(clip(set), Miss());
    set.PlaneCount(4);
    EXPECT_THAT(clip(set), Hit(5, 15));
    set.PlaneCount(0);
    EXPECT_THAT(clip(set), Miss());
}

TYPED_TEST(Contact, LinesAndConesTakeTheOtherPrecision) {
    using T = TypeParam;
    using U = OtherPrecision<T>;
    const Linear<T> line({1, 1, -5}, {0, 0, 1});
    EXPECT_THAT(FromMember<T>(line, XPlane<U>(0, 0, 1, 0)), Hit(5));
    EXPECT_THAT(FromMember<T>(line, SetOf<U>({{0, 0, 1, 0}})), Hit(5, kUnbounded));
    EXPECT_THAT(FromMember<T>(line, BoundedPlane<U>()), Hit(5)) << "through the far corner";

    // At z = 0.5 the cone has narrowed from radius 1 to 0.5, which gives 4.5 to 5.5. The cylinder
    // keeps its radius of 1, which gives 4 to 6.
    const Ray<U> ray({-5, 0, 0.5}, {1, 0, 0});
    EXPECT_THAT(FromMember<T>(Cone<T>({}, {0, 0, 1}, 1, 1), ray), Hit(4.5, 5.5));
    EXPECT_THAT(FromMember<T>(Cylinder<T>({}, {0, 0, 1}, 2, 1), ray), Hit(4, 6));
}

TYPED_TEST(Contact, RaysWriteWhatTheyReached) {
    using T = TypeParam;
    const Ray<T> ray({-5, 0, 0}, {1, 0, 0});
    // A ray that only grazes a sphere misses and writes nothing, whereas a sphere wholly behind
    // the ray is a miss that still writes both distances.
    EXPECT_THAT(FromCatalogue<T>(ray, Sphere<T>({0, 1, 0}, 1)), Miss()) << "tangent";
    EXPECT_THAT(FromCatalogue<T>(ray, Sphere<T>({-10, 0, 0}, 1)), Miss(-6, -4));

    const Box<T> box;
    // The ray starts inside the box, and the entry distance stays at -1 instead of being clamped
    // to 0.
    EXPECT_THAT(FromMember<T>(box, Ray<T>({}, {1, 0, 0})), Hit(-1, 1));
    EXPECT_THAT(FromMember<T>(box, Ray<T>({-5, 1, 1}, {1, 0, 0})), Hit(4, 6)) << "along an edge";
    EXPECT_THAT(FromMember<T>(box, Ray<T>({5, 0, 0}, {1, 0, 0})), Miss(-6, -4));
    // The ray runs parallel to the faces at x = 1 and x = -1 but outside them. The miss leaves the
    // whole unbounded range in the out parameters.
    EXPECT_THAT(FromMember<T>(box, Ray<T>({5, 0, 0}, {0, 1, 0})), Miss(-kUnbounded, kUnbounded));

    const Cylinder<T> cylinder({}, {0, 0, 1}, 2, 1);
    EXPECT_THAT(FromMember<T>(cylinder, Ray<T>({0, 0, -3}, {0, 0, 1})), Hit(3, 5));
    // The ray passes beside the cylinder, parallel to its axis. The distances to the two end
    // planes are written although the side rules out a hit.
    EXPECT_THAT(FromMember<T>(cylinder, Ray<T>({2, 0, -3}, {0, 0, 1})), Miss(3, 5));
    // Unlike with the sphere, a tangent counts here. The ray touches the single rim point (0, 1,
    // 2), so entry and exit are both 5.
    EXPECT_THAT(FromMember<T>(cylinder, Ray<T>({-5, 1, 2}, {1, 0, 0})), Hit(5, 5)) << "tangent";
}

TYPED_TEST(Contact, RayWithoutDirectionMeetsTheSolidsThatHoldItsOrigin) {
    using T = TypeParam;
    // The smallest normal number is not zero, but its square underflows to zero. A check of the
    // direction against zero would let it through to a division by its squared length.
    for (const T length : {T(0), std::numeric_limits<T>::min()}) {
        for (const auto& [x, isInside] : {std::pair<T, bool>(0.5, true), {-3, false}}) {
            const Ray<T> ray({x, 0, 0}, {length, 0, 0});
            EXPECT_EQ(FromMember<T>(Sphere<T>(), ray).x, isInside);
            EXPECT_EQ(FromMember<T>(Box<T>(), ray).x, isInside);
            EXPECT_EQ(FromMember<T>(Cylinder<T>({0, 0, -1}, {0, 0, 1}, 2, 1), ray).x, isInside);
        }
    }
}

TYPED_TEST(Contact, DistantSphereIsNotLostToRounding) {
    using T = TypeParam;
    const Ray<T> ray({}, {1, 0, 0});
    // Near 1e10, the squared distance, floats are 1024 apart. The squares of 0.9, 1.1 and the
    // radius would vanish in a sum with it, and the two cases would become the same.
    EXPECT_EQ(FromMember<T>(Sphere<T>({1e5, 0.9, 0}, 1), ray).x, 1);
    EXPECT_EQ(FromMember<T>(Sphere<T>({1e5, 1.1, 0}, 1), ray).x, 0);
}

TYPED_TEST(Contact, RayInAPlaneWithTheConesAxisIsClippedByTheSide) {
    using T = TypeParam;
    const Cone<T> cone({}, {0, 0, 1}, 1, 1);
    const auto clip = [&](const vec3<T>& origin, const vec3<T>& direction) {
        return FromMember<T>(cone, Ray<T>(origin, direction));
    };
    const double root2 = std::numbers::sqrt2;
    // The side is at z = 1 - x, so at x = 0.5 the ray from z = 2 enters at z = 0.5, after 1.5, and
    // leaves through the base after 2.
    EXPECT_THAT(clip({0.5, 0, 2}, {0, 0, -1}), Hit(1.5, 2));
    EXPECT_THAT(clip({0, 0, 2}, {0, 0, -1}), Hit(1, 2)) << "through the apex";
    // The direction has the slope of the side, so the squared term of the cone's equation
    // vanishes. The ray crosses the base after 1 step and the opposite side after 1.5. Each step
    // is root2 long, and the results are lengths, not multiples of the given direction.
    EXPECT_THAT(clip({-1, 0, -1}, {1, 0, 1}), Hit(root2, 1.5 * root2)) << "parallel to the side";
    EXPECT_THAT(clip({2, 0, -1}, {-1, 0, 1}), Hit(root2, 2 * root2)) << "along the side";
    EXPECT_EQ(clip({2.5, 0, -1}, {-1, 0, 1}).x, 0);
    // At the height of the apex the cone is a single point, so entry and exit coincide. Above it,
    // the miss reports the unbounded range.
    EXPECT_THAT(clip({-5, 0, 1}, {1, 0, 0}), Hit(5, 5));
    EXPECT_THAT(clip({-5, 0, 2}, {1, 0, 0}), Miss(-kUnbounded, kUnbounded));
}

TYPED_TEST(Contact, ConesNeedNoApex) {
    using T = TypeParam;
    Cone<T> tilted({}, {1, 2, 2}, 10, 1);
    tilted.TopRadius(2);
    // The direction (1, 2, 2) has length 3, so the ball sits on the axis 6 units up, well within
    // the height of 10.
    EXPECT_TRUE(tilted.Intersect(Sphere<T>({2, 4, 4}, 1)));

    // With equal radii the sides never meet, and with 1.0001 they meet 10,000 units below the
    // base. Both must behave like a cylinder of radius 1: a ball of radius 0.25 misses from x = 2
    // and reaches in from x = 1.2.
    for (const T top : {T(1), T(1.0001)}) {
        Cone<T> cone({}, {0, 0, 1}, 1, 1);
        cone.TopRadius(top);
        EXPECT_FALSE(cone.Intersect(Sphere<T>({2, 0, 0.5}, 0.25)));
        EXPECT_TRUE(cone.Intersect(Sphere<T>({1.2, 0, 0.5}, 0.25)));
        EXPECT_THAT(FromMember<T>(cone, Ray<T>({-5, 0, 0}, {1, 0, 0})), Hit(4, 6));
    }

    // A height of 0 leaves a flat disc of radius 2. A ray through its plane enters and leaves at
    // the same distance, which is written even when it passes outside the rim.
    const Cone<T> disc({}, {0, 0, 1}, 0, 2);
    EXPECT_TRUE(disc.Intersect(Sphere<T>({1, 0, 0.5}, 0.5)));
    EXPECT_FALSE(disc.Intersect(Sphere<T>({3, 0, 0}, 0.5)));
    EXPECT_THAT(FromMember<T>(disc, Ray<T>({1, 0, 3}, {0, 0, -1})), Hit(3, 3));
    EXPECT_THAT(FromMember<T>(disc, Ray<T>({3, 0, 3}, {0, 0, -1})), Miss(3, 3));
}

TYPED_TEST(Contact, TouchingCounts) {
    using T = TypeParam;
    // The ball touches the plane z = 0 at (2, 0, 0) and the cube, the cylinder and the torus at
    // (1, 0, 1). All of these numbers are exact in both precisions, so the contact is exact too.
    const Sphere<T> ball({2, 0, 1}, 1), unit;
    const Cylinder<T> cylinder({}, {0, 0, 1}, 2, 1);
    EXPECT_TRUE(ball.Intersect(XPlane<T>(0, 0, 1, 0)));
    EXPECT_TRUE(ball.Intersect(kCube));
    EXPECT_TRUE(ball.Intersect(1, 1));
    EXPECT_TRUE(Box<T>().Intersect(ball));
    EXPECT_TRUE(cylinder.Intersect(ball));
    EXPECT_TRUE(Torus<T>({-2, 0, 1}, 2, 1).Intersect(ball));
    EXPECT_TRUE(Box<T>().Intersect(SBox3(1, 1, 1, 2, 2, 2)));
    EXPECT_TRUE(Patch<T>({0, 0, 1}, {1, 0, 0}, {0, 1, 0}).Intersect(kCube));
    // Here the ball rests on the inside of the patch, at (2, 0, 0), away from its edges.
    EXPECT_TRUE(Patch<T>({0, -1, 0}, {4, 0, 0}, {0, 2, 0}).Intersect(ball));

    EXPECT_TRUE(unit.ContainedIn(kCube));
    EXPECT_TRUE(unit.ContainedIn(1, 1));
    EXPECT_TRUE(Box<T>().ContainedIn(kCube));
    // The rims are 1 from the axis and 1 above or below the sphere's centre, hence the radius of
    // root 2.
    EXPECT_TRUE(cylinder.ContainedIn(Sphere<T>({0, 0, 1}, std::numbers::sqrt2_v<T>)));
    // The patch reaches 3 along x and 4 along z, which puts its corners 5 from the origin. It
    // therefore fits each of the three containers with nothing to spare.
    const auto fitting = Patch<T>({-3, 0, -4}, {6, 0, 0}, {0, 0, 8});
    EXPECT_TRUE(fitting.ContainedIn(4, 3));
    EXPECT_TRUE(fitting.ContainedIn(Sphere<T>({}, 5)));
    EXPECT_TRUE(fitting.ContainedIn(SBox3(-3, 0, -4, 3, 0, 4)));
}

TYPED_TEST(Contact, SomeTouchingDoesNotCount) {
    using T = TypeParam;
    const Cylinder<T> cylinder({0, 0, -1}, {0, 0, 1}, 2, 1);
    // The two ends are not treated alike: a plane or patch level with the top at z = 1 counts as
    // contact, one level with the bottom at z = -1 does not.
    for (const auto& [z, counts] : {std::pair<T, bool>(1, true), {-1, false}}) {
        const XPlane<T> plane(0, 0, 1, -z);
        EXPECT_EQ(plane.Intersect(kCube), counts);
        EXPECT_EQ(plane.Intersect(1, 1), counts);
        EXPECT_EQ(Catalogue<T>::Intersect(cylinder, plane), counts);
        EXPECT_EQ(Patch<T>({0, 0, z}, {1, 0, 0}, {0, 1, 0}).Intersect(1, 0.5), counts);
    }

    // The corners (1, 2, 2) are exactly 3 from the centre. Boxes with corners on the sphere are
    // not contained, although a patch in the same position is.
    const Sphere<T> throughCorners({}, 3);
    EXPECT_FALSE(throughCorners.Contain(SBox3(-1, -2, -2, 1, 2, 2)));
    EXPECT_FALSE(Box<T>({}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 2, 2).ContainedIn(throughCorners));
}

TYPED_TEST(Contact, TouchingAndEqualRounds) {
    using T = TypeParam;
    const Sphere<T> sphere;
    EXPECT_EQ(sphere.Intersect(Sphere<T>({2, 0, 0}, 1)), kCrossing);
    // The small sphere touches the large one from inside at x = 1, which is containment and not a
    // crossing.
    EXPECT_EQ(sphere.Intersect(Sphere<T>({0.5, 0, 0}, 0.5)), kFirstContainsSecond);
    // An equal pair could be reported either way round. Spheres and circles settle it differently,
    // so code that tells the two results apart must not assume one rule.
    EXPECT_EQ(sphere.Intersect(sphere), kSecondContainsFirst);
    const Circle<T> circle;
    EXPECT_EQ(circle.Intersect(circle), kFirstContainsSecond);
}

TYPED_TEST(Contact, ArcRunsFromItsStartAngle) {
    using T = TypeParam;
    // The last two arguments are the start and end angles, so the arc runs from (0, 1, 0) to (-1,
    // 0, 0). Both ends are 1 from (-1, 1, 0), within the 1.2 of the last sphere, which a longer
    // arc would leave.
    const CircleArc<T> arc({}, {1, 0, 0}, {0, 0, 1}, 1, kPi / 2, kPi);
    EXPECT_EQ(arc.Intersect(Sphere<T>({1, 0, 0}, 0.5)), kDisjoint);
    EXPECT_EQ(arc.Intersect(Sphere<T>({-1, 0, 0}, 0.5)), kCrossing);
    EXPECT_EQ(arc.Intersect(Sphere<T>({-1, 1, 0}, 1.2)), kSecondContainsFirst);
}

TYPED_TEST(Contact, ArcMeetsACircleThatTouchesItsMiddle) {
    using T = TypeParam;
    // The half circle has its middle at (0, 1, 0), where each circle below touches it from
    // outside. An arc cosine of a value above 1 is NaN, so a cosine that is not clamped would lose
    // some of these contacts.
    const CircleArc<T> arc({}, {1, 0, 0}, {0, 0, 1}, kPi);
    for (int i = 1; i < 100; ++i) {
        // The cosine of the covered angle rounds to either side of 1.
        const T radius = T(0.037) * i;
        EXPECT_EQ(arc.Intersect(Circle<T>({0, 1 + radius, 0}, radius, {0, 0, 1})), kCrossing) << i;
    }
}

TYPED_TEST(Contact, TorusIsMeasuredToItsTube) {
    using T = TypeParam;
    const Torus<T> torus({}, 3, 1);
    // The farthest point of the ring's centre line from (1, 0, 3) is (-3, 0, 0), at 5, and the
    // tube adds 1. From (0, 0, 4) the whole centre line is 5 away, so the surface lies between 4
    // and 6.
    EXPECT_FALSE(torus.ContainedIn(Sphere<T>({1, 0, 3}, 5.9)));
    EXPECT_TRUE(torus.ContainedIn(Sphere<T>({1, 0, 3}, 6)));
    EXPECT_FALSE(torus.Intersect(Sphere<T>({0, 0, 4}, 3.9)));
    EXPECT_TRUE(torus.Intersect(Sphere<T>({0, 0, 4}, 4)));
    EXPECT_FALSE(torus.ContainedIn(Sphere<T>({0, 0, 4}, 5.9)));
    EXPECT_TRUE(torus.ContainedIn(Sphere<T>({0, 0, 4}, 6)));
}

TYPED_TEST(Contact, EmptyBoxMeetsNothing) {
    using T = TypeParam;
    const SBox3 empty;
    EXPECT_FALSE(Box<T>().Intersect(empty));
    // The square of 1e31 overflows a float to infinity, and a comparison with an infinite squared
    // radius would accept anything.
    EXPECT_FALSE(Sphere<T>({}, 1e31).Intersect(empty));
    EXPECT_FALSE(XPlane<T>().Intersect(empty));
    EXPECT_FALSE(BoundedPlane<T>().Intersect(empty));
    EXPECT_FALSE(Box<T>().ContainedIn(empty));
}

TYPED_TEST(Contact, NearlyParallelEdgesSeparateNothing) {
    using T = TypeParam;
    // The two first axes differ by 1e-7, so their cross product is mostly rounding noise and must
    // not serve as a separating axis. The boxes overlap from z = 0.5 to 1.
    EXPECT_TRUE(Box<T>({0, 0, 1.5}, {1, 1e-7, 0}, {0, 1, 0}, {0, 0, 1}, 1, 1, 1).Intersect(kCube));

    Testing::RandomSource<T> random;
    for (int i = 0; i < 200; ++i) {
        const vec3<T> edge = 10 * random.Direction();
        // Both edges point the same way, so the patch is a line without a normal. It runs from
        // -0.9 to 0.4 of the edge, that is from -9 to 4, through the origin.
        const auto sliver = Patch<T>(T(-0.9) * edge, edge, T(0.3) * edge);
        ASSERT_TRUE(sliver.Intersect(SBox3(-0.1, -0.1, -0.1, 0.1, 0.1, 0.1))) << i;
        ASSERT_TRUE(sliver.Intersect(Sphere<T>({}, 0.1))) << i;
        ASSERT_FALSE(sliver.Intersect(Circle<T>(2 * edge, 1, {0, 0, 1}))) << i;
    }
}

TYPED_TEST(Contact, CylinderAgainstAPlaneAlmostAcrossItsAxis) {
    using T = TypeParam;
    Testing::RandomSource<T> random;
    for (int i = 0; i < 200; ++i) {
        const vec3<T> axis = random.Direction(), normal = axis + random.Point(2e-6);
        // The coin is 1 high and 100 wide in radius, so an error of 5e-4 in the plane's tilt
        // shifts it by 0.05 at the rim, the whole margin of both checks. In float, a sine taken
        // from 1 - cos² can be wrong by about that much.
        const Cylinder<T> coin({}, axis, 1, 100);
        ASSERT_TRUE(Catalogue<T>::Intersect(coin, XPlane<T>(normal, T(0.95) * axis))) << i;
        ASSERT_FALSE(Catalogue<T>::Intersect(coin, XPlane<T>(normal, T(1.05) * axis))) << i;
    }
}

TYPED_TEST(Contact, PatchAgainstRoundShapes) {
    using T = TypeParam;
    // No corner is inside, but 0.8 along the first edge the patch reaches (-0.8, 0.2, -0.8).
    EXPECT_TRUE(Patch<T>({0, -3, -4}, {-1, 4, 4}, {-2, -4, -1}).Intersect(2, 1));
    // The patch cuts right through, with its edges far outside. The next line repeats this at a
    // size where an absolute tolerance could swallow the shapes.
    EXPECT_TRUE(Patch<T>({-10, -10, 0}, {20, 0, 0}, {0, 20, 0}).Intersect(1, 0.5));
    EXPECT_TRUE(Patch<T>({-0.005, -0.005, 0}, {0.01, 0, 0}, {0, 0.01, 0}).Intersect(1e-3, 1e-3));
    // The normal computed from these edges has length 4e20, and its square overflows a float.
    EXPECT_FALSE(Patch<T>({9, -1e10, -1e10}, {0, 2e10, 0}, {0, 0, 2e10}).Intersect(1, 1));
    // The edges are not at right angles. The centre has edge coordinates (1.5, -1), and clamping
    // each on its own gives (2, 0, 0), 2.24 away, although the corner at the origin is only 1
    // away.
    EXPECT_TRUE(
        Catalogue<T>::Intersect(Patch<T>({}, {2, 0, 0}, {3, 1, 0}), Sphere<T>({0, -1, 0}, 1.5)));

    const BoundedPlane<T> square;
    EXPECT_TRUE(square.Intersect(Circle<T>({0.5, 0.5, 10}, 0.1, {1, 0, 0})));
    EXPECT_FALSE(square.Intersect(Circle<T>({1.1, 0.5, 10}, 1, {0, 0, 1})));
}

TYPED_TEST(Contact, IntervalsCountOnlyInThePatchsOwnTests) {
    using T = TypeParam;
    BoundedPlane<T> patch;
    // The sphere sits at u = 0.75, on the unit patch but outside the part that the interval keeps.
    patch.IntervalU().Upper(0.25);
    const Sphere<T> sphere({0.75, 0.5, 0}, 0.1);
    const Circle<T> circle(sphere.Center(), 0.1, {0, 0, 1});
    const SBox3 box = sphere.BoundingBox();
    EXPECT_FALSE(patch.Intersect(sphere) || patch.Intersect(circle) || patch.Intersect(box));
    EXPECT_TRUE(Catalogue<T>::Intersect(patch, sphere));
    EXPECT_TRUE(Catalogue<T>::Intersect(patch, circle));
    EXPECT_TRUE(Catalogue<T>::Intersect(patch, box));
    // The line test ignores the interval as well, but not the patch's full extent: u = 1.5 is a
    // miss.
    EXPECT_THAT(FromMember<T>(Linear<T>({0.75, 0.5, -1}, {0, 0, 1}), patch), Hit(1));
    EXPECT_THAT(FromMember<T>(Linear<T>({1.5, 0.5, -1}, {0, 0, 1}), patch), Miss());
}

TYPED_TEST(Contact, SegmentIsCutAtAHeight) {
    using T = TypeParam;
    vec3<T> cut;
    // The height lies beyond the segment, which is extended: (5 - 1) / (3 - 1) = 2 times the way
    // from the first point. A level segment has no such factor and yields its first point.
    IntersectSegmentWithZPlane<T>({0, 0, 1}, {2, 4, 3}, 5, cut);
    EXPECT_THAT(cut, Near(vec3<T>(4, 8, 5), 0));
    IntersectSegmentWithZPlane<T>({1, 2, 3}, {7, 7, 3}, 5, cut);
    EXPECT_THAT(cut, Near(vec3<T>(1, 2, 3), 0));
}

/// Along each axis in turn, since a vectoriser treats the components differently.
class SinglePrecision : public testing::TestWithParam<int> {
protected:
    // A double near 1 can hold this difference, but floats there are at least 6e-8 apart, so it
    // vanishes on conversion. The cases below have answers that only hold after that rounding.
    static constexpr double kHair = 1e-10;

    static vec3<double> Axis(int turns) {
        vec3<double> axis;
        axis[(GetParam() + turns) % 3] = 1;
        return axis;
    }

    // The parameter is already set when the fixture is constructed, so these may depend on it.
    // They are the coordinate axes in cyclic order, for parameter 1 the second, third and first.
    const vec3<double> x = Axis(0), y = Axis(1), z = Axis(2);
};
INSTANTIATE_TEST_SUITE_P(Contact, SinglePrecision, testing::Range(0, 3));

TEST_P(SinglePrecision, SphereSeesARoundedAlignedBox) {
    const Sphere<double> unit;
    // In double the box starts a hair beyond the sphere. Rounded to 1 it touches, which counts as
    // contact. In the last two checks the rounded corner lies on the surface, which does not count
    // as containment.
    EXPECT_TRUE(unit.Intersect(SBox3((1 + kHair) * x, 2 * x)));
    EXPECT_TRUE(unit.Intersect(SBox3(-2 * x, (-1 - kHair) * x)));
    EXPECT_FALSE(unit.Contain(SBox3((kHair - 1) * x, 0.5 * x)));
    EXPECT_FALSE(unit.Contain(SBox3(-0.5 * x, (1 - kHair) * x)));
}

TEST_P(SinglePrecision, AlignedBoxHoldsRoundedPoints) {
    // Each shape sticks out of the cube by a hair until its position is rounded.
    for (const vec3<double>& shift : {kHair * x, -kHair * x}) {
        EXPECT_TRUE(Sphere<double>(shift, 1).ContainedIn(kCube));
        EXPECT_TRUE(Patch<double>(shift - x, 2 * x, y).ContainedIn(kCube));
        EXPECT_TRUE(Box<double>(shift, x, y, z, 1, 1, 1).ContainedIn(kCube));
    }
}

TEST_P(SinglePrecision, SphereSeesTheRoundedLengthsAndAxesOfABox) {
    Box<double> box;
    box.Length(1 - kHair, 1 - kHair, 1 - kHair);
    EXPECT_TRUE(box.Intersect(Sphere<double>(2 * x, 1)));
    EXPECT_TRUE(box.Intersect(Sphere<double>(-2 * x, 1)));

    // In single precision 0.6 grows by 2e-8, which moves the point out of the box.
    const Box<double> tilted({}, 0.6 * x + 0.8 * y, 0.6 * y - 0.8 * x, z, 3, 9, 9);
    // Along the tilted axis the centre is at 5 * 0.6 = 3, exactly the box's length. The rounded
    // axis adds about 1.2e-7, far more than the sphere's radius.
    EXPECT_FALSE(tilted.Intersect(Sphere<double>(5 * x, kHair)));
}

TEST_P(SinglePrecision, PatchIsRoundedAgainstTheEdgesOfAnAlignedBox) {
    // The patch's first edge passes an edge of the cube a hair away.
    const auto patch = Patch<double>((2 + kHair) * x, 2 * (y - x), x + y);
    EXPECT_TRUE(patch.Intersect(kCube));

    // Now the patch is exact and the box is a hair too small, so it is the box's corners that must
    // be rounded.
    const vec3<double> half = (1 - kHair) * x + y + z;
    EXPECT_TRUE(Patch<double>(2 * x, 2 * (y - x), x + y).Intersect(SBox3(-half, half)));
}

TEST_P(SinglePrecision, FloatCylinderRoundsADoubleRay) {
    const Cylinder<float> cylinder({}, vec3<float>(y), 2, 1);
    const Ray<double> tangent((1 + kHair) * x + y - 5 * z, z);
    EXPECT_THAT(FromMember<float>(cylinder, tangent), Hit(5, 5));
}

}  // namespace
}  // namespace VEK::Objects
