// What holds for circles, ellipses and their arcs alike.

#include <algorithm>
#include <limits>
#include <vector>

#include "support/MeshChecks.h"
#include "vek/curves/Circle.h"
#include "vek/curves/CircleArc.h"
#include "vek/curves/Ellipse.h"
#include "vek/curves/EllipseArc.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::Pointwise;
using V = vec3<double>;

// Compares both corners of BoundingBox with the span of 4000 drawn points, so a box that is too
// large fails as well as one that is too small. Sampling hardly matters: over a full turn of
// radius 5, the drawn extreme falls short by less than 2e-6, far below the tolerance.
testing::AssertionResult HasTightBox(const APrimitive& curve, double tolerance = 1e-4) {
    const std::vector<V> points = Tessellated(curve, {.counts = {4000}}).WorldPositions();
    SBox3 drawn;
    drawn.IncludePoints(static_cast<int>(points.size()), points.data());
    const SBox3 box = curve.BoundingBox();
    if (IsNear(box.Min(), drawn.Min(), tolerance) && IsNear(box.Max(), drawn.Max(), tolerance)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the box is " << testing::PrintToString(std::pair(box.Min(), box.Max()))
           << ", the points span " << testing::PrintToString(std::pair(drawn.Min(), drawn.Max()));
}

// Holds the random frame that the tests share. Call Move before relying on the centre and the
// axes, since they have no random values until then.
template <class T>
class Conics : public testing::Test {
protected:
    /// Chooses another centre and other perpendicular unit axes.
    void Move() {
        center = random.Point();
        u = random.Direction();
        v = NormalizeVec3(cross(u, random.Direction()));
        // When the two random directions are nearly parallel, rounding leaves the cross product
        // slightly off square. Removing what is left along u restores the right angle, which
        // matters because ellipses treat skewed axes differently.
        v = NormalizeVec3(v - dot(v, u) * u);
    }

    /// Zero on the ellipse with the radii `a` along `u` and `b` along `v`.
    auto EllipseEquation(double a, double b) const {
        // The lambda copies a and b but reads the centre and axes through this, so it follows a
        // later Move and must not outlive the fixture.
        return [=, this](const V& point) {
            const V d = point - V(center);
            // The first term is the error within the plane, the second the distance from the
            // plane. Both are absolute, so they cannot cancel. With radii 3 and 5, the point
            // center + 5v gives hypot(0, 1) - 1 = 0.
            return std::abs(std::hypot(dot(d, u) / a, dot(d, v) / b) - 1) +
                   std::abs(dot(d, cross(u, v)));
        };
    }

    RandomSource<T> random;
    vec3<T> center, u, v;
};
TYPED_TEST_SUITE(Conics, Precisions);

TYPED_TEST(Conics, LieOnTheirEquationsAndFillTheirBoxes) {
    // Members of a dependent base need this->. Being references, these names see the new values
    // after each Move.
    auto &center = this->center, &u = this->u, &v = this->v;
    for (int i = 0; i < 30; ++i) {
        this->Move();
        // The range reaches past a whole turn on both sides, and the end may come before the
        // start.
        const TypeParam start = this->random.Number(-7, 7), end = this->random.Number(-7, 7);
        const Circle<TypeParam> circle(center, 3, cross(u, v));
        const Ellipse<TypeParam> ellipse(center, u, v, 3, 5);
        // A chord arc closes by returning to its first point, so all its vertices still satisfy
        // the ellipse equation.
        EllipseArc<TypeParam> ellipseArc(center, u, v, 3, 5, start, end, kChordArc);
        CircleArc<TypeParam> circleArc({}, u, cross(u, v), 3, start, end);
        // The arc is built at the origin and moved afterwards, so the checks also cover the
        // setter.
        circleArc.Center(center);

        // The number beside each curve is its radius along v; along u all four have 3.
        const std::pair<const APrimitive&, double> curves[] = {
            {circle, 3}, {ellipse, 5}, {ellipseArc, 5}, {circleArc, 3}};
        for (const auto& [curve, secondRadius] : curves) {
            EXPECT_TRUE(LiesOn(Tessellated(curve), this->EllipseEquation(3, secondRadius)));
            EXPECT_TRUE(HasTightBox(curve));
        }
        // The 999 chords are only about 3e-5 shorter than the true circumference.
        EXPECT_NEAR(Length(Tessellated(circle, {.counts = {1000}})), 3 * kTurn, 1e-3);

        // A pie outline passes through the centre, which is not on the ellipse. Only the box is
        // checked from here on, and it has to take in the centre.
        ellipseArc.ArcType(kPieArc);
        circleArc.ArcType(kPieArc);
        EXPECT_TRUE(HasTightBox(ellipseArc));
        EXPECT_TRUE(HasTightBox(circleArc));
    }
}

TYPED_TEST(Conics, AwkwardOnesFillTheirBoxesToo) {
    // The slight tilt raises the rim by 10 * 0.001 = 0.01 in z, a hundred times the tolerance, so
    // a box that took this circle for flat would fail.
    EXPECT_TRUE(HasTightBox(Circle<TypeParam>({}, 10, {0.001f, 0, 1})));

    const auto arc = [](vec3<TypeParam> minorAxis, TypeParam a, TypeParam b, TypeParam start) {
        return EllipseArc<TypeParam>({1, 2, 3}, {1, 0, 0}, minorAxis, a, b, start, 4, kOpenArc);
    };
    // With axes along x and y, the extremes lie at multiples of pi / 2. Up to the end at 4, the
    // arc passes three of them from -1, two from 0.5, one from 2 and none from 3.5.
    for (const TypeParam start : {-1.0, 0.5, 2.0, 3.5}) {
        SCOPED_TRACE(start);
        EXPECT_TRUE(HasTightBox(arc({0, 1, 0}, 3, 0, start))) << "no minor radius";
        EXPECT_TRUE(HasTightBox(arc({0, 1, 0}, 0, 3, start))) << "no major radius";
        EXPECT_TRUE(HasTightBox(arc({0, 1, 0}, 0, 0, start))) << "no radius";
        EXPECT_TRUE(HasTightBox(arc({1, 1, 0}, -3, 2, start))) << "skewed axes";
        EXPECT_TRUE(HasTightBox(arc({1, 0, 0}, 3, 2, start))) << "parallel axes";
    }
    auto overtaken = arc({0, 1, 0}, 3, 2, 0);
    // The start moves past the end of 4 that was given at construction.
    overtaken.StartAngle(5);
    EXPECT_TRUE(HasTightBox(overtaken));
}

TYPED_TEST(Conics, StartWithTheirDefaultShapes) {
    // Each expected box lists its minimum, then its maximum. The circle therefore lies in the yz
    // plane with radius 0.5, and the ellipses in the xy plane with radii 100 and 10.
    const std::pair<SBox3, SBox3> kBoxes[] = {
        {Circle<TypeParam>().BoundingBox(), {0, -0.5, -0.5, 0, 0.5, 0.5}},
        {Ellipse<TypeParam>().BoundingBox(), {-100, -10, 0, 100, 10, 0}},
        {EllipseArc<TypeParam>().BoundingBox(), {-100, -10, 0, 100, 10, 0}},
        {CircleArc<TypeParam>().BoundingBox(), {0, 0, 0, 0, 1, 1}}};
    for (const auto& [box, expected] : kBoxes) {
        EXPECT_THAT(box.Min(), Near(expected.Min(), 1e-5));
        EXPECT_THAT(box.Max(), Near(expected.Max(), 1e-5));
    }
}

TYPED_TEST(Conics, APrototypeUnderTheModelMatrixLandsOnThem) {
    const Circle<TypeParam> unitCircle({}, 1, {0, 0, 1});
    const Ellipse<TypeParam> unitEllipse({}, {1, 0, 0}, {0, 1, 0}, 1, 1);
    for (const Request& request : {Request{}, Request{.offset = V(4, 5, 6)}}) {
        this->Move();
        const Circle<TypeParam> circle(this->center, 3, this->u);
        const Ellipse<TypeParam> ellipse(this->center, this->u, this->v, 3, 5);
        // Pointwise compares in order, so the model matrix must bring each vertex of the prototype
        // onto its counterpart, including the starting point, not merely cover the same outline.
        EXPECT_THAT(Instanced(circle, unitCircle, request).positions,
                    Pointwise(Near(1e-4), Tessellated(circle, request).positions));
        EXPECT_THAT(Instanced(ellipse, unitEllipse, request).positions,
                    Pointwise(Near(1e-4), Tessellated(ellipse, request).positions));

        // A prototype of another class stays where it is.
        EXPECT_EQ(Instanced(circle, unitEllipse).positions, Tessellated(unitEllipse).positions);
        EXPECT_EQ(Instanced(ellipse, unitCircle).positions, Tessellated(unitCircle).positions);
    }
}

TYPED_TEST(Conics, AnyValueReturnsAndFiniteOnesGiveNoNaN) {
    using Limits = std::numeric_limits<TypeParam>;
    const TypeParam kValues[] = {0,
                                 1,
                                 -1e20f,
                                 Limits::denorm_min(),
                                 Limits::max(),
                                 Limits::lowest(),
                                 Limits::infinity(),
                                 -Limits::infinity(),
                                 Limits::quiet_NaN()};
    // Takes an rvalue so that temporaries can be passed and still have their interval changed.
    // Each shape is tried over its default interval and over a to b.
    const auto check = [](Curve<TypeParam>&& curve, TypeParam a, TypeParam b) {
        for (const ParamInterval<TypeParam>& interval : {ParamInterval<TypeParam>(), {a, b}}) {
            curve.Interval() = interval;
            const auto points = Tessellated(curve, {.counts = {5}}).positions;
            const SBox3 box = curve.BoundingBox();
            EXPECT_EQ(points.size(), 5);
            // Drawing and box have already been computed here, so infinities and NaN still prove
            // that both calls return and that five points come out. Only the values are left
            // unchecked.
            if (!std::isfinite(a) || !std::isfinite(b)) continue;
            // NaN is the one value that differs from itself. Infinity passes, as sums near the
            // largest value may overflow.
            EXPECT_TRUE(AllOf(points, "is NaN", [](auto p) { return all(p == p); }));
            EXPECT_TRUE(all(box.Min() == box.Min()) && all(box.Max() == box.Max()));
        }
    };
    for (const TypeParam a : kValues) {
        for (const TypeParam b : kValues) {
            SCOPED_TRACE(testing::Message() << a << ", " << b);
            EllipseArc<TypeParam> set;
            // The angles enter through the setter here and through the constructor in the next
            // arc.
            set.Angles(a, b);
            check(std::move(set), a, b);
            check(EllipseArc<TypeParam>({}, {1, 0, 0}, {0, 1, 0}, a, b, a, b, kOpenArc), a, b);
            check(Ellipse<TypeParam>({}, {a, 0, 0}, {0, b, 0}, a, b), a, b);
            check(Ellipse<TypeParam>({}, {a, b, 0}, {a, 1, 0}, a, b), a, b);
            check(Circle<TypeParam>({}, a, {b, 1, 0}), a, b);
            check(Circle<TypeParam>({a, 0, 0}, {0, b, 0}, {0, 0, 1}), a, b);
            check(CircleArc<TypeParam>({}, {1, 0, 0}, {0, 0, 1}, a, a, b), a, b);
            check(CircleArc<TypeParam>({}, {a, b, 0}, {0, 0, 1}, b), a, b);
            check(CircleArc<TypeParam>({a, 0, 0}, {0, b, 0}, {0, 0, 1}), a, b);
        }
    }
}

}  // namespace
}  // namespace VEK::Objects
