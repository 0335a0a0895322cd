// Every pair of shapes against the oracle, on seeded random operands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <map>

#include "OpenCatalogue.h"
#include "Oracle.h"
#include "support/Matchers.h"

namespace VEK::Objects {
namespace {

using namespace Oracle;
using Testing::OtherPrecision;

template <class T>
using Catalogue = Testing::OpenCatalogue<T>;

// Cases per call of Repeat. An answer that turns up must do so at least 600 / 40 = 15 times.
constexpr int kCases = 600;

/// Cases this close to touching are left out.
constexpr double kMargin = 0.01;

/// How far along a line the oracle searches.
constexpr double kFar = 200;

/// Shapes of about unit size near the origin. They often share a centre or a direction with the
/// shape before them, or follow the coordinate axes.
template <class T>
class Shapes : public Testing::RandomSource<T> {
    using Random = Testing::RandomSource<T>;

public:
    using Random::Number;

    bool OneIn(int n) { return this->Integer(1, n) == 1; }
    // Never zero: Size(0.3) lies between 0.06 and 0.6. Degenerate sizes have to be set explicitly,
    // as AnyCone does.
    T Size(double scale = 1) { return Number(0.2 * scale, 2 * scale); }

    // Keeps the last place one time in eight, which is how shapes come to share a centre. The step
    // along the last heading can then put them on a common axis. Since kept places may be moved
    // again and again, the clamp to [-3, 3] stops them from drifting away.
    vec3<T> Place() {
        if (!OneIn(8)) mPlace = OneIn(8) ? vec3<T>() : this->Point(1.8);
        if (OneIn(8)) mPlace = mPlace + Number(-1, 1) * mHeading;
        mPlace = componentMin(componentMax(mPlace, vec3<T>() - 3), vec3<T>() + 3);
        return mPlace;
    }

    // Five of the eight cases reuse the last heading or pick a coordinate axis, so parallel,
    // opposite and perpendicular operands are frequent. The result is stored, and the next call
    // builds on it.
    vec3<T> Heading() {
        switch (this->Integer(0, 7)) {
            case 0: return mHeading;
            case 1: return mHeading = -mHeading;
            case 2: return mHeading = vec3<T>(Perpendicular(Oracle::Point(mHeading)));
            case 3:
            case 4:
                mHeading = {};
                mHeading[this->Integer(0, 2)] = 1;
                return mHeading;
            default: return mHeading = this->Direction();
        }
    }

    // Braces make the arguments draw their numbers in order.

    Sphere<T> AnySphere(double scale = 1) { return {Place(), Size(scale)}; }
    XPlane<T> AnyPlane() { return {Heading(), Place()}; }
    Circle<T> AnyCircle() { return {Place(), Size(), Heading()}; }
    Cylinder<T> AnyCylinder() { return {Place(), Heading(), Size(1.5), Size()}; }
    // The axis is deliberately not of unit length, so the torus tests must cope with that. The
    // minor radius can exceed the major one, for instance 0.6 against 0.2.
    Torus<T> AnyTorus() { return {Place(), Size(), Size(0.3), 3 * Heading()}; }

    // Centred on the origin along z, because some member tests take just a half height and a
    // radius. With a half height of 1 the base is at z = -1 and the height is 2.
    Cylinder<T> AnyZCylinder(double scale = 1) {
        const T halfHeight = Size(scale);
        return {{0, 0, -halfHeight}, {0, 0, 1}, 2 * halfHeight, Size(scale)};
    }

    /// Often from the last shape's own place along its axis, or aimed close to it.
    Ray<T> AnyRay() {
        // Reads mPlace without drawing a new one, so the ray is aimed at whatever shape was drawn
        // just before it. Callers must therefore draw the ray last. One time in four the offset is
        // zero and the line runs through that place. The origin may also lie up to 2 beyond the
        // target, which puts the target behind the ray.
        const vec3<T> target = mPlace + this->Point(OneIn(4) ? 0 : 1.5), direction = Heading();
        return {target - Number(-2, 4) * direction, direction};
    }

    /// Pointed at either end, with equal or nearly equal radii, or general.
    Cylinder<T> AnyCone() {
        Cylinder<T> cone = AnyCylinder();
        switch (this->Integer(0, 5)) {
            case 0: cone.TopRadius(0); break;
            case 1: cone.BottomRadius(0); break;
            // The difference in radius is -1e-5, 0 or 1e-5, to reach the border between cone and
            // cylinder.
            case 2: cone.TopRadius(cone.Radius() + T(1e-5) * this->Integer(-1, 1)); break;
            default: cone.TopRadius(Size());
        }
        return cone;
    }

    SBox3 AnyAlignedBox(double scale = 1) {
        const Oracle::Point center(Place()), half{Size(scale), Size(scale), Size(scale)};
        return {center - half, center + half};
    }

    Box<T> AnyBox() {
        const vec3<T> x = Heading(), y = Across(x);
        return {Place(), x, y, cross(x, y), Size(0.7), Size(0.7), Size(0.7)};
    }

    /// Mostly sheared.
    BoundedPlane<T> AnyPatch() {
        // The shear is added along u, so it slants the patch without turning its plane.
        // Subtracting half of both sides puts the centre of the patch, not its corner, at the
        // drawn place.
        const vec3<T> x = Heading(), y = Across(x), u = Size(2) * x;
        const T shear = OneIn(3) ? 0 : Number(-3, 3);
        const vec3<T> v = Size(2) * y + shear * x;
        return {Place() - (u + v) / 2, u, v, {}};
    }

    CircleArc<T> AnyArc() {
        const vec3<T> center = Place(), normal = Heading();
        CircleArc<T> arc;
        arc.Center(center);
        // The second axis has length 0.5, so the arc's radius must not be taken from it.
        arc.Axes(normal, T(0.5) * Across(normal));
        arc.Radius(Size());
        arc.StartAngle(OneIn(3) ? 0 : Number(-7, 7));
        // The span runs from -3 to 7, which covers arcs that end before they start and arcs of
        // more than a full turn, about 6.28.
        arc.EndAngle(arc.StartAngle() + Number(-3, 7));
        return arc;
    }

    /// In the plane through `point`.
    Circle<T> AnyCircleIn(const vec3<T>& point, const vec3<T>& normal, double reach) {
        // Moving at a right angle to the normal keeps the centre in the plane. One time in ten the
        // circle is centred on the point itself.
        const T apart = OneIn(10) ? 0 : Number(0, reach);
        return {point + apart * Across(normal), Size(), normal};
    }

private:
    // Gives a vector perpendicular to `v`, which must have unit length or the cosine and sine
    // terms would be scaled differently. Half of the time the angle is zero, so equal headings
    // often get equal second axes too.
    vec3<T> Across(const vec3<T>& v) {
        const Oracle::Point x = Perpendicular(Oracle::Point(v));
        const double angle = OneIn(2) ? 0 : Number(0, kFullTurn);
        return vec3<T>(std::cos(angle) * x + std::sin(angle) * cross(Oracle::Point(v), x));
    }

    vec3<T> mPlace;
    // Needs a real direction from the start, since Place may step along it, and Heading may turn
    // it, before a heading has been drawn.
    vec3<T> mHeading{0, 0, 1};
};

template <class T, class U = OtherPrecision<T>>
XPlane<U> InOtherPrecision(const XPlane<T>& plane) {
    return XPlane<U>(vec4<U>(plane.Coefficients()));
}

// Copies the origin and both axes but not the selected intervals, so it suits patches that still
// have their default ones.
template <class T, class U = OtherPrecision<T>>
BoundedPlane<U> InOtherPrecision(const BoundedPlane<T>& patch) {
    return {vec3<U>(patch.Origin()), vec3<U>(patch.UAxis()), vec3<U>(patch.VAxis()), {}};
}

template <class T, class U = OtherPrecision<T>>
Ray<U> InOtherPrecision(const Ray<T>& ray) {
    return {vec3<U>(ray.Origin()), vec3<U>(ray.Direction())};
}

// Runs random cases and compares the answers of the tested code with a signed excess from the
// oracle, negative inside a solid and positive outside. A test calls Repeat with a function that
// draws operands and calls one of the Expect helpers. These leave out cases too close to call and
// tally the rest in mAnswers, which Repeat examines at the end.
template <class T>
class BruteForce : public testing::Test {
protected:
    template <class Case>
    void Repeat(const Case& run) {
        // A test may call Repeat several times, and each call must show a fair mix of answers by
        // itself. The random source is not reset, so later calls see new operands.
        mAnswers.clear();
        // The counter is a member so that the helpers can name the failing case. HasFailure covers
        // the whole test, so after one failure later calls of Repeat run no cases either, and
        // their complaints about too few answers are only a consequence.
        for (mCase = 0; mCase < kCases && !HasFailure(); ++mCase) run(mShapes);
        // Without a mix of answers, code that returned a constant could pass.
        EXPECT_GE(mAnswers.size(), 2u);
        for (const auto& [answer, count] : mAnswers)
            EXPECT_GE(count, kCases / 40) << "too few cases have the answer " << answer;
    }

    template <class Answer>
    void Expect(Answer expected, std::initializer_list<Answer> answers) {
        // Counts the oracle's answer, and only for cases that were not left out. Too wide a margin
        // therefore shows up as too few cases.
        ++mAnswers[expected];
        for (const Answer answer : answers) EXPECT_EQ(answer, expected) << "case " << mCase;
    }

    /// The answers are true exactly when `excess` is negative.
    void ExpectWithin(double excess, std::initializer_list<bool> answers) {
        // An excess of -0.3 expects true and 0.3 expects false, while 0.005 is within the margin
        // and checks nothing.
        if (std::abs(excess) > kMargin) Expect(excess < 0, answers);
    }

    void ExpectCut(const XPlane<T>& plane, const Points& outline,
                   std::initializer_list<bool> answers) {
        // The plane cuts the shape if the heights of its outline have both signs. Heights from
        // -0.5 to 0.8 give max(-0.5, -0.8) = -0.5, a cut; heights from 0.2 to 1 give 0.2, a miss.
        const Spread heights = SpreadOver(Excess(plane), outline);
        ExpectWithin(std::max(heights.least, -heights.most), answers);
    }

    template <class Outer, class Inner>
    void ExpectInside(const Outer& outer, const Inner& inner, bool answer) {
        // The point of the inner outline that sticks out furthest decides, so one point outside is
        // enough for a false.
        ExpectWithin(SpreadOver(Excess(outer), Outline(inner)).most, {answer});
    }

    /// For the outline of a first shape against the solid second one.
    void ExpectRelation(const Spread& excess, EIntersectionResult whenOutside,
                        std::initializer_list<EIntersectionResult> answers) {
        // Both ends of the spread matter. From -0.5 to -0.2 the outline is inside the second
        // shape, from -0.5 to 0.3 it crosses the surface, and from 0.2 to 0.9 it is outside. In
        // the last case the outline alone cannot tell separate shapes from a first one that
        // surrounds the second, so the caller supplies `whenOutside`.
        if (std::min(std::abs(excess.least), std::abs(excess.most)) <= kMargin) return;
        const auto whenReached = excess.most < 0 ? kSecondContainsFirst : kCrossing;
        Expect(excess.least < 0 ? whenReached : whenOutside, answers);
    }

    /// Each test is called with `tmin` and `tmax`. On a hit they lie either side of the deepest
    /// point, on the solid's surface or at an open end.
    template <class F, class... Tests>
    void ExpectChord(const F& solid, const Linear<T>& line, double from, const Tests&... tests) {
        const auto along = [&](double t) {
            return solid(Point(line.Point()) + t * Point(line.Direction()));
        };
        const Minimum deepest = Minimize(from, kFar, along);
        if (std::abs(deepest.value) <= kMargin) return;
        // A positive minimum at the end of the search range proves no miss, because the line may
        // still enter the solid further on.
        if (deepest.value > 0 && std::abs(deepest.at) > kFar - 1) return;  // still closing in

        const auto check = [&](const auto& test) {
            T tmin = 0, tmax = 0;
            // The call must come before the checks below, since it is what fills in `tmin` and
            // `tmax`. After an expected miss their values are not looked at.
            Expect(deepest.value < 0, {test(tmin, tmax)});
            if (deepest.value > 0) return;
            EXPECT_LT(tmin, deepest.at) << "case " << mCase;
            EXPECT_GT(tmax, deepest.at) << "case " << mCase;
            // Both ends must lie on the surface even for a ray that starts inside the solid. Its
            // `tmin` is then negative, as a value clamped to 0 would have a clearly negative
            // excess.
            for (const T t : {tmin, tmax}) {
                if (std::abs(t) > kFar) {
                    // An end beyond the search range counts as open. It is enough that the line is
                    // still inside the solid at 200 or -200.
                    EXPECT_LT(along(std::copysign(kFar, t)), 0) << "case " << mCase;
                } else {
                    EXPECT_NEAR(along(t), 0, 1e-4) << "case " << mCase;
                }
            }
        };
        (check(tests), ...);
    }

    /// For a solid that has a member test and one in the catalogue.
    template <class Solid>
    void ExpectRayChord(const Solid& solid, const Ray<T>& ray) {
        const auto member = [&](T& tmin, T& tmax) { return solid.Intersect(ray, tmin, tmax); };
        // The search starts at 0, so a solid that lies wholly behind the ray counts as a miss. The
        // catalogue takes some pairs with the solid first and others with the ray first, and the
        // requires clause picks the order that compiles.
        ExpectChord(Excess(solid), ray.Inner(), 0, member, [&](T& tmin, T& tmax) {
            if constexpr (requires { Catalogue<T>::Intersect(solid, ray, tmin, tmax); }) {
                return Catalogue<T>::Intersect(solid, ray, tmin, tmax);
            } else {
                return Catalogue<T>::Intersect(ray, solid, tmin, tmax);
            }
        });
        // These solids also accept a ray of the other precision, while the distances stay in T.
        // Cylinders take this branch as well as cones.
        if constexpr (std::derived_from<Solid, TruncatedCone<T>>) {
            ExpectChord(Excess(solid), ray.Inner(), 0, [&](T& tmin, T& tmax) {
                return solid.Intersect(InOtherPrecision(ray), tmin, tmax);
            });
        }
    }

private:
    Shapes<T> mShapes;
    int mCase = 0;
    // Keyed by int so that bool and EIntersectionResult answers can share one tally.
    std::map<int, int> mAnswers;
};

TYPED_TEST_SUITE(BruteForce, Testing::Precisions);

/// The same parallelogram as the part of a larger one that its intervals select.
template <class T>
BoundedPlane<T> AsSelectedPart(const BoundedPlane<T>& patch) {
    // With the old axes U and V, the larger patch starts at origin - U/2 - 2V. Its u interval adds
    // U/2 to 3U/2 and its v interval adds 2V to 3V, which leaves exactly origin to origin + U and
    // origin to origin + V. A test that ignores the intervals sees a patch eight times too large.
    const vec3<T> u = 2 * patch.UAxis(), v = 4 * patch.VAxis();
    BoundedPlane<T> larger(patch.Origin() - u / 4 - v / 2, u, v, {});
    larger.IntervalU().LowerUpper(0.25, 0.75);
    larger.IntervalV().LowerUpper(0.5, 0.75);
    return larger;
}

TYPED_TEST(BruteForce, LineAndPlane) {
    using T = TypeParam;
    this->Repeat([&](Shapes<T>& draw) {
        const XPlane<T> plane = draw.AnyPlane();
        const Ray<T> ray = draw.AnyRay();
        const auto heightAt = [&](double t) {
            return Excess(plane)(Point(ray.Origin()) + t * Point(ray.Direction()));
        };
        // The height is linear in t, so its change over one unit gives the slope. Slopes between
        // 5e-7 and 1e-3 are neither clearly parallel nor clearly crossing and are left out.
        const double start = heightAt(0), climb = std::abs(heightAt(1) - start);
        const bool crosses = climb > 1e-3;
        if (std::abs(start) < kMargin || (!crosses && climb > 5e-7)) return;

        T t[5] = {};
        // The ray reaches the plane if the height has changed sign far ahead. At a slope above
        // 1e-3 the height changes by more than 1000 over that distance, far more than the starting
        // height.
        this->Expect(crosses && start * heightAt(1e6) < 0,
                     {Catalogue<T>::Intersect(ray, plane, t[0])});
        this->Expect(
            crosses,
            {ray.Inner().Intersect(plane, t[1]), Catalogue<T>::Intersect(ray.Inner(), plane, t[2]),
             Catalogue<T>::Intersect(XLine<T>(ray.Origin(), ray.Direction()), plane, t[3]),
             ray.Inner().Intersect(InOtherPrecision(plane), t[4])});
        if (!crosses) return;
        // This includes t[0], so the ray test must write the distance to the plane even when the
        // crossing lies behind the origin and it answers false. The tolerance grows with the
        // distance, since a flat crossing can be thousands of units away.
        for (const T at : t) EXPECT_NEAR(heightAt(at), 0, 1e-5 * (1 + std::abs(at)));
    });
}

TYPED_TEST(BruteForce, LineAndPlaneSet) {
    using T = TypeParam;
    this->Repeat([&](Shapes<T>& draw) {
        XPlaneSet<T> set(draw.Integer(1, 5), nullptr);
        for (int i = 0; i < set.PlaneCount(); ++i) set.Plane(i) = draw.AnyPlane();
        const auto region = [&](const Point& p) {
            // The set's region is on the positive side of every plane, hence the minus signs. The
            // largest excess decides, because one violated plane puts the point outside.
            double excess = -Excess(set.Plane(0))(p);
            for (int i = 1; i < set.PlaneCount(); ++i)
                excess = std::max(excess, -Excess(set.Plane(i))(p));
            return excess;
        };
        const Ray<T> ray = draw.AnyRay();
        const XLine<T> line(ray.Origin(), ray.Direction());
        const XPlaneSet<OtherPrecision<T>> converted(set);
        this->ExpectChord(region, ray.Inner(), 0,
                          [&](T& a, T& b) { return Catalogue<T>::Intersect(ray, set, a, b); });
        // A line extends both ways, so its search starts at -kFar, where the ray above started at
        // 0.
        this->ExpectChord(
            region, line.Inner(), -kFar,
            [&](T& a, T& b) { return line.Inner().Intersect(set, a, b); },
            [&](T& a, T& b) { return line.Inner().Intersect(converted, a, b); },
            [&](T& a, T& b) { return Catalogue<T>::Intersect(line.Inner(), set, a, b); },
            [&](T& a, T& b) { return Catalogue<T>::Intersect(line, set, a, b); });
    });
}

TYPED_TEST(BruteForce, LineAndPatch) {
    using T = TypeParam;
    this->Repeat([&](Shapes<T>& draw) {
        const BoundedPlane<T> patch = draw.AnyPatch();
        const Linear<T> line = draw.AnyRay().Inner();
        const auto offLine = [&](const Point& p) {
            // The distance from the line, given a direction of unit length.
            return length(cross(p - Point(line.Point()), Point(line.Direction())));
        };
        const double apart = LeastOver(offLine, patch);
        const bool isGrazing = std::abs(dot(line.Direction(), patch.Normal())) < 0.05;
        // A clear miss is kept at any angle. A hit is kept only if the oracle gets within 1e-4 and
        // the line is not nearly parallel to the patch, where the distance would be ill-defined.
        if (apart < kMargin && (apart > 1e-4 || isGrazing)) return;

        T t[3] = {};
        this->Expect(apart < kMargin,
                     {line.Intersect(patch, t[0]), Catalogue<T>::Intersect(patch, line, t[1]),
                      line.Intersect(InOtherPrecision(patch), t[2])});
        if (apart > kMargin) return;
        for (const T at : t)
            EXPECT_LT(LeastOver(BallExcess(Point(line.PointAtDistance(at)), 0), patch), 1e-3);
    });
}

TYPED_TEST(BruteForce, RayAndSphere) {
    this->Repeat([&](auto& draw) {
        const auto sphere = draw.AnySphere();
        this->ExpectRayChord(sphere, draw.AnyRay());
    });
}

TYPED_TEST(BruteForce, RayAndBox) {
    this->Repeat([&](auto& draw) {
        const auto box = draw.AnyBox();
        this->ExpectRayChord(box, draw.AnyRay());
    });
}

TYPED_TEST(BruteForce, RayAndCylinder) {
    this->Repeat([&](auto& draw) {
        const auto cylinder = draw.AnyCylinder();
        this->ExpectRayChord(cylinder, draw.AnyRay());
    });
}

TYPED_TEST(BruteForce, RayAndCone) {
    using T = TypeParam;
    this->Repeat([&](Shapes<T>& draw) {
        // AnyCone returns a Cylinder. The reference keeps that temporary alive and makes the calls
        // below choose the overloads for TruncatedCone.
        const TruncatedCone<T>& cone = draw.AnyCone();
        Ray<T> ray = draw.AnyRay();
        this->ExpectRayChord(cone, ray);

        // Then parallel to the side, where the side's equation loses its square.
        const vec3<T> radial(Perpendicular(Point(cone.HeightDir())));
        const T flare = cone.TopRadius() - cone.BottomRadius();
        // Over the full height the radius changes by `flare`. With height 2, bottom radius 1 and
        // top radius 0.5 the direction is 2 along the axis and -0.5 outwards.
        ray.Direction((draw.OneIn(2) ? 1 : -1) *
                      (cone.Height() * cone.HeightDir() + flare * radial));
        this->ExpectRayChord(cone, ray);
    });
}

TYPED_TEST(BruteForce, PlaneAndSphere) {
    this->Repeat([&](auto& draw) {
        const auto plane = draw.AnyPlane();
        const auto sphere = draw.AnySphere();
        this->ExpectCut(plane, Outline(sphere),
                        {sphere.Intersect(plane), Catalogue<TypeParam>::Intersect(sphere, plane)});
    });
}

TYPED_TEST(BruteForce, PlaneAndAlignedBox) {
    this->Repeat([&](auto& draw) {
        const auto plane = draw.AnyPlane();
        const SBox3 box = draw.AnyAlignedBox(0.7);
        this->ExpectCut(plane, Outline(box),
                        {plane.Intersect(box), Catalogue<TypeParam>::Intersect(box, plane)});
    });
}

TYPED_TEST(BruteForce, PlaneAndCylinder) {
    this->Repeat([&](auto& draw) {
        const auto plane = draw.AnyPlane();
        const auto any = draw.AnyCylinder(), upright = draw.AnyZCylinder(0.7);
        this->ExpectCut(plane, Outline(any), {Catalogue<TypeParam>::Intersect(any, plane)});
        this->ExpectCut(plane, Outline(upright),
                        {plane.Intersect(upright.Height() / 2, upright.Radius())});
    });
}

TYPED_TEST(BruteForce, SphereAndAlignedBox) {
    this->Repeat([&](auto& draw) {
        const auto sphere = draw.AnySphere();
        const SBox3 box = draw.AnyAlignedBox(0.7);
        this->ExpectWithin(Gap(Excess(sphere), Excess(box)),
                           {sphere.Intersect(box), Catalogue<TypeParam>::Intersect(box, sphere)});
    });
}

TYPED_TEST(BruteForce, SphereAndBox) {
    this->Repeat([&](auto& draw) {
        const auto sphere = draw.AnySphere();
        const auto box = draw.AnyBox();
        this->ExpectWithin(Gap(Excess(sphere), Excess(box)),
                           {box.Intersect(sphere), Catalogue<TypeParam>::Intersect(box, sphere)});
    });
}

TYPED_TEST(BruteForce, SphereAndCylinder) {
    this->Repeat([&](auto& draw) {
        const auto any = draw.AnyCylinder(), upright = draw.AnyZCylinder(0.7);
        const auto sphere = draw.AnySphere();
        this->ExpectWithin(Gap(Excess(sphere), Excess(any)),
                           {any.Intersect(sphere), Catalogue<TypeParam>::Intersect(any, sphere)});
        this->ExpectWithin(Gap(Excess(sphere), Excess(upright)),
                           {sphere.Intersect(upright.Height() / 2, upright.Radius())});
    });
}

TYPED_TEST(BruteForce, SphereAndCone) {
    this->Repeat([&](auto& draw) {
        const TruncatedCone<TypeParam>& cone = draw.AnyCone();
        // Small spheres, with radii from 0.04 to 0.4, can sit near a rim or a tip or wholly inside
        // the cone.
        const auto sphere = draw.AnySphere(draw.OneIn(3) ? 0.2 : 1);
        this->ExpectWithin(Gap(Excess(sphere), Excess(cone)),
                           {cone.Intersect(sphere), Catalogue<TypeParam>::Intersect(sphere, cone)});
    });
}

TYPED_TEST(BruteForce, SphereAndTorus) {
    this->Repeat([&](auto& draw) {
        const auto torus = draw.AnyTorus();
        const auto sphere = draw.AnySphere();
        // A solid torus is everything within the minor radius of its core circle. If the core
        // passes the sphere at 0.5 and the minor radius is 0.6, the excess is -0.1 and they meet.
        // The axis is normalized here because AnyTorus makes it three units long.
        const Points core = CirclePoints(Point(torus.Center()), torus.MajorRadius(),
                                         NormalizeVec3(Point(torus.AxisOfSymmetry())));
        this->ExpectWithin(
            SpreadOver(Excess(sphere), core).least - torus.MinorRadius(),
            {torus.Intersect(sphere), Catalogue<TypeParam>::Intersect(sphere, torus)});
    });
}

TYPED_TEST(BruteForce, BoxAndAlignedBox) {
    this->Repeat([&](auto& draw) {
        // Long thin boxes, which only an axis across two edges may part.
        auto box = draw.AnyBox();
        if (draw.OneIn(2)) box.Length(4, 0.2, 0.3);
        const SBox3 aligned = draw.AnyAlignedBox(0.7);
        this->ExpectWithin(Gap(Excess(box), Excess(aligned)),
                           {box.Intersect(aligned), Catalogue<TypeParam>::Intersect(box, aligned)});
    });
}

TYPED_TEST(BruteForce, PatchAndAlignedBox) {
    this->Repeat([&](auto& draw) {
        const auto patch = draw.AnyPatch();
        const SBox3 box = draw.AnyAlignedBox(0.7);
        // The member test gets the patch as part of a larger one and the catalogue gets it
        // directly, yet both must give the same answer.
        this->ExpectWithin(
            LeastOver(Excess(box), patch),
            {AsSelectedPart(patch).Intersect(box), Catalogue<TypeParam>::Intersect(patch, box)});
    });
}

TYPED_TEST(BruteForce, PatchAndSphere) {
    this->Repeat([&](auto& draw) {
        const auto patch = draw.AnyPatch();
        const auto sphere = draw.AnySphere();
        this->ExpectWithin(LeastOver(Excess(sphere), patch),
                           {AsSelectedPart(patch).Intersect(sphere),
                            Catalogue<TypeParam>::Intersect(patch, sphere)});
    });
}

TYPED_TEST(BruteForce, PatchAndCircle) {
    this->Repeat([&](auto& draw) {
        const auto patch = draw.AnyPatch();
        const auto circle = draw.AnyCircleIn(patch.EvaluatePosition({0.5, 0.5}), patch.Normal(), 5);
        // In the patch's own plane a ball around the circle's centre covers exactly the circle's
        // disc, so the excess of the ball serves for the disc.
        this->ExpectWithin(LeastOver(BallExcess(Point(circle.Center()), circle.Radius()), patch),
                           {AsSelectedPart(patch).Intersect(circle),
                            Catalogue<TypeParam>::Intersect(patch, circle)});
    });
}

TYPED_TEST(BruteForce, PatchAndZCylinder) {
    this->Repeat([&](auto& draw) {
        const auto patch = AsSelectedPart(draw.AnyPatch());
        for (const double scale : {0.2, 1.0}) {
            const auto cylinder = draw.AnyZCylinder(scale);
            this->ExpectWithin(LeastOver(Excess(cylinder), patch),
                               {patch.Intersect(cylinder.Height() / 2, cylinder.Radius())});
        }
    });
}

TYPED_TEST(BruteForce, ShapesInSphere) {
    const auto check = [&](auto drawShape, auto isInside) {
        this->Repeat([&](auto& draw) {
            // The shape is drawn through a member pointer, which drops default arguments, so only
            // the draw functions without parameters can be passed in.
            const auto& shape = (draw.*drawShape)();
            // Radii from 0.6 to 6 make both answers common for shapes of about unit size.
            const auto sphere = draw.AnySphere(3);
            this->ExpectInside(sphere, shape, isInside(shape, sphere));
        });
    };
    using Draw = Shapes<TypeParam>;
    const auto containedIn = [](auto& shape, auto& sphere) { return shape.ContainedIn(sphere); };
    check(&Draw::AnyPatch,
          [](auto& patch, auto& sphere) { return AsSelectedPart(patch).ContainedIn(sphere); });
    check(&Draw::AnyBox, containedIn);
    check(&Draw::AnyTorus, containedIn);
    check(&Draw::AnyCylinder, containedIn);
    check(&Draw::AnyCone, [](auto& cone, auto& sphere) { return cone.Contained(sphere); });
    this->Repeat([&](Draw& draw) {
        const SBox3 box = draw.AnyAlignedBox();
        const auto sphere = draw.AnySphere(3);
        this->ExpectInside(sphere, box, sphere.Contain(box));
    });
}

TYPED_TEST(BruteForce, ShapesInAlignedBoxAndZCylinder) {
    const auto check = [&](auto drawShape) {
        this->Repeat([&](auto& draw) {
            const auto shape = drawShape(draw);
            const SBox3 box = draw.AnyAlignedBox(3);
            this->ExpectInside(box, shape, shape.ContainedIn(box));
            // Only some shapes have a test against an upright cylinder given by half height and
            // radius. The others skip this part.
            if constexpr (requires { shape.ContainedIn(1, 1); }) {
                const auto cylinder = draw.AnyZCylinder(3);
                this->ExpectInside(cylinder, shape,
                                   shape.ContainedIn(cylinder.Height() / 2, cylinder.Radius()));
            }
        });
    };
    check([](auto& draw) { return draw.AnySphere(); });
    check([](auto& draw) { return draw.AnyBox(); });
    check([](auto& draw) { return AsSelectedPart(draw.AnyPatch()); });
}

TYPED_TEST(BruteForce, SphereAndSphere) {
    this->Repeat([&](auto& draw) {
        const auto first = draw.AnySphere(), second = draw.AnySphere();
        // Matters only when the first surface stays clear of the second ball. The second is then
        // either wholly inside the first or wholly outside, so its centre settles it. With radius
        // 2 at the origin and radius 0.5 at a distance of 1, the centre has an excess of -1 and
        // the first contains the second.
        const bool holdsSecond = Excess(first)(Point(second.Center())) < 0;
        const Spread excess = SpreadOver(Excess(second), Outline(first));
        this->ExpectRelation(
            excess, holdsSecond ? kFirstContainsSecond : kDisjoint,
            {first.Intersect(second), Catalogue<TypeParam>::Intersect(first, second)});
    });
}

TYPED_TEST(BruteForce, CircleAndCircle) {
    this->Repeat([&](auto& draw) {
        const auto first = draw.AnyCircle();
        const auto second = draw.AnyCircleIn(first.Center(), first.Norm(), 3);
        const Point center(second.Center());
        const bool holdsSecond = length(center - Point(first.Center())) < first.Radius();
        this->ExpectRelation(
            SpreadOver(BallExcess(center, second.Radius()), Outline(first)),
            holdsSecond ? kFirstContainsSecond : kDisjoint,
            {first.Intersect(second), Catalogue<TypeParam>::IntersectOnOnePlane(first, second)});
    });
}

TYPED_TEST(BruteForce, CircleAndSphere) {
    this->Repeat([&](auto& draw) {
        const auto circle = draw.AnyCircle();
        const auto sphere = draw.AnySphere();

        // A sphere that misses the circle but meets its disc passes through it.
        const auto discExcess = [&](const Point& p) {
            return std::max(Excess(sphere)(p),
                            length(p - Point(circle.Center())) - circle.Radius());
        };
        // A square of side 4 centred on the circle is just large enough for the largest drawn
        // radius of 2.
        const Point x = 4 * Perpendicular(Point(circle.Norm())), y = cross(Point(circle.Norm()), x);
        const double toDisc = LeastOver(discExcess, Point(circle.Center()) - (x + y) / 2, x, y);
        if (std::abs(toDisc) <= kMargin) return;
        this->ExpectRelation(
            SpreadOver(Excess(sphere), Outline(circle)),
            toDisc < 0 ? kFirstContainsSecond : kDisjoint,
            {circle.Intersect(sphere), Catalogue<TypeParam>::Intersect(circle, sphere)});
    });
}

TYPED_TEST(BruteForce, ArcAndCircle) {
    this->Repeat([&](auto& draw) {
        const auto arc = draw.AnyArc();
        const auto circle = draw.AnyCircleIn(arc.Center(), arc.Norm(), 2.5);
        const auto disc = BallExcess(Point(circle.Center()), circle.Radius());
        const EIntersectionResult answer = arc.Intersect(circle);
        // An arc encloses nothing, so a circle that it bends around without touching counts as
        // disjoint.
        this->ExpectRelation(SpreadOver(disc, Outline(arc)), kDisjoint, {answer});
        // The catalogue takes the circle first, so the containment answer swaps its roles. This
        // compares the two implementations with each other, also in cases near touching that the
        // oracle leaves out.
        EXPECT_EQ(Catalogue<TypeParam>::IntersectOnOnePlane(circle, arc),
                  answer == kSecondContainsFirst ? kFirstContainsSecond : answer);
    });
}

TYPED_TEST(BruteForce, ArcAndSphere) {
    this->Repeat([&](auto& draw) {
        const auto arc = draw.AnyArc();
        // Radii up to 3 let the sphere swallow whole arcs often enough for the tally.
        const auto sphere = draw.AnySphere(1.5);
        this->ExpectRelation(SpreadOver(Excess(sphere), Outline(arc)), kDisjoint,
                             {arc.Intersect(sphere), Catalogue<TypeParam>::Intersect(arc, sphere)});
    });
}

}  // namespace
}  // namespace VEK::Objects
