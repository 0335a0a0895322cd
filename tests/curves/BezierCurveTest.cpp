/*
 * Checks Bezier curves, from the factorials and Bernstein weights they rest on up to drawing and
 * the search for the closest point. Expected values come from closed forms worked out by hand, or
 * from the reference B-spline that a Bezier curve equals when its knots are only zeros and ones.
 * Position and its derivatives are zero outside the curve's interval, and several later tests
 * depend on this: a sample that slips past the upper bound lands on the origin instead of near the
 * curve.
 */
#include "vek/curves/BezierCurve.h"

#include <climits>

#include "support/MeshChecks.h"
#include "support/SplineReference.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

template <class T>
struct BezierCurveTest : testing::Test {
    // A cubic whose control points span the box from (1, 2, 3) to (2, 3, 3). It keeps clear of the
    // origin, so a wrongly zeroed point stands out.
    const vec3<T> hook[4] = {{1, 2, 3}, {2, 2, 3}, {2, 3, 3}, {1, 3, 3}};
};
TYPED_TEST_SUITE(BezierCurveTest, Precisions);

TYPED_TEST(BezierCurveTest, FactorialsAndBinomialsReachBeyondTheTable) {
    using Segment = CurveSegment<TypeParam>;
    // Compares by ratio because the values grow to 34!, about 2.95e38, the last factorial below
    // the float limit of about 3.4e38.
    for (int n = 0; n <= 34; ++n) EXPECT_NEAR(Segment::Factrl(n) / std::tgamma(n + 1.0), 1, 1e-6);
    EXPECT_EQ(Segment::Factrl(-1), 0);
    EXPECT_TRUE(std::isinf(Segment::Factrl(INT_MAX)));
    EXPECT_EQ(Segment::Ni(4, 2), 6);
    EXPECT_EQ(Segment::Ni(52, 5), 2598960);
    EXPECT_EQ(Segment::Ni(4, 5), 0);
    // A result too large for the type has to become infinity, and has to do so without a loop or
    // table index running astray on such a large n.
    EXPECT_TRUE(std::isinf(Segment::Ni(INT_MAX, INT_MAX / 2)));
}

TYPED_TEST(BezierCurveTest, BernsteinBasisAndItsDerivative) {
    using T = TypeParam;
    // The three weights are (1 - t)^2, 2t(1 - t) and t^2, with the slopes -2(1 - t), 2 - 4t and
    // 2t. At 0.5 that makes -1, 0 and 1.
    const struct {
        T t, values[3], slopes[3];
    } quadratics[] = {{0, {1, 0, 0}, {-2, 2, 0}},
                      {0.5, {0.25, 0.5, 0.25}, {-1, 0, 1}},
                      {1, {0, 0, 1}, {0, -2, 2}}};
    for (const auto& [t, values, slopes] : quadratics) {
        for (int i = 0; i < 3; ++i) {
            // The call passes this variable for both remaining outputs, and its 7 must survive:
            // these two pointers are not written at degree 2.
            T value, slope, unused = 7;
            CurveSegment<T>::BersteinBasis(2, i, t, &value, &slope, &unused, &unused);
            EXPECT_EQ(value, values[i]);
            EXPECT_EQ(slope, slopes[i]);
            EXPECT_EQ(unused, 7);
        }
    }

    double sum = 0;
    // The weights of any degree sum to 1. At degree 500 the plain formula fails in float, as
    // 0.25^500 is about 1e-301 and the middle binomial about 1e149.
    for (int i = 0; i <= 500; ++i) sum += CurveSegment<T>::BersteinBasis(500, i, 0.25);
    EXPECT_NEAR(sum, 1, kRounding<T>);
}

TYPED_TEST(BezierCurveTest, PointAndDerivativesMatchTheDefinition) {
    using T = TypeParam;
    // Degree 1 also covers a second and third derivative that vanish, degree 2 a third one.
    for (const int degree : {1, 2, 3, 7, 9}) {
        const RandomNet<T> net(degree + 1, false);
        // With one more point than the degree, the open knots have a single span from 0 to 1, and
        // the B-spline is the Bezier curve itself.
        const auto exact = net.Curve(OpenKnots<T>(degree + 1, degree), degree);
        const BezierCurve<T> curve(degree, net.points.data());
        for (const T t : {0.1, 0.5, 0.85}) {
            EXPECT_THAT(curve.EvaluatePosition(t), Near(exact(t), kRounding<T>));
            EXPECT_THAT(curve.PositionD(t), NearDerivative(FiniteDifference(exact, 1, t)));
            EXPECT_THAT(curve.PositionDD(t), NearDerivative(FiniteDifference(exact, 2, t)));
            EXPECT_THAT(curve.PositionDDD(t), NearDerivative(FiniteDifference(exact, 3, t)));

            ListOfPoints3D<T> derivatives;
            EXPECT_THAT(curve.EvaluatePosition(t, 2, derivatives), Near(exact(t), kRounding<T>));
            ASSERT_EQ(derivatives.Count(), 2);
            EXPECT_THAT(derivatives[0], NearDerivative(FiniteDifference(exact, 1, t)));
            EXPECT_THAT(derivatives[1], NearDerivative(FiniteDifference(exact, 2, t)));
        }
    }
}

TYPED_TEST(BezierCurveTest, EvenlySpacedPointsGiveALineAtAnyDegree) {
    std::vector<vec3<TypeParam>> points;
    // Evenly spaced control points reproduce a straight line, so x is 200t: 50 at t = 0.25, with
    // the constant derivative 200.
    for (int i = 0; i <= 200; ++i) points.emplace_back(i, 1, 0);
    const BezierCurve<TypeParam> curve(200, points.data());
    EXPECT_THAT(curve.Position(0.25), Near(vec3<double>(50, 1, 0), 1e-3));
    EXPECT_THAT(curve.PositionD(0.25), Near(vec3<double>(200, 0, 0), 1e-2));
}

TYPED_TEST(BezierCurveTest, FrameAndCurvatureOfAParabola) {
    using V = vec3<TypeParam>;
    const V points[] = {{-1, 1, 0}, {0, -1, 0}, {1, 1, 0}};  // y = x^2
    const BezierCurve<TypeParam> curve(2, points);
    // Tangent, binormal and normal are not scaled to unit length. The first derivative (2, 0, 0)
    // and the second (0, 8, 0) have the cross product (0, 0, 16), and the tangent crossed with
    // that gives (0, -32, 0).
    EXPECT_EQ(curve.Tangent(0.5), V(2, 0, 0));
    EXPECT_EQ(curve.Binormal(0.5), V(0, 0, 16));
    EXPECT_EQ(curve.Normal(0.5), V(0, -32, 0));
    // The length of that cross product over the cubed speed: 16 / 2^3 = 2.
    EXPECT_NEAR(curve.Curvature(0.5), 2, 1e-6);
    EXPECT_NEAR(curve.Curvature(1), 2 / std::pow(5, 1.5), 1e-6);

    ListOfPoints3D<TypeParam> derivatives;
    // An entry left from earlier use must be replaced, not appended to. Asking for 3 derivatives
    // still yields two.
    derivatives.Add({});
    EXPECT_EQ(curve.EvaluatePosition(0.5, 3, derivatives), V());
    EXPECT_EQ(std::vector(derivatives.begin(), derivatives.end()),
              (std::vector{V(2, 0, 0), V(0, 8, 0)}));
}

TYPED_TEST(BezierCurveTest, EvaluatePositionTakesTheDerivativesOfADerivedClass) {
    using T = TypeParam;
    struct Tilted : BezierCurve<T> {
        using BezierCurve<T>::BezierCurve;
        // Must show up in the list as its second entry, while the first still comes from the base
        // class.
        vec3<T> PositionDD(T) const override { return {1, 2, 3}; }
    };
    const Tilted curve(3, this->hook);
    ListOfPoints3D<T> derivatives;
    EXPECT_EQ(curve.EvaluatePosition(0.25, 2, derivatives), curve.Position(0.25));
    ASSERT_EQ(derivatives.Count(), 2);
    EXPECT_EQ(derivatives[0], curve.PositionD(0.25));
    EXPECT_EQ(derivatives[1], vec3<T>(1, 2, 3));
}

TYPED_TEST(BezierCurveTest, IsZeroOutsideItsInterval) {
    BezierCurve<TypeParam> curve(3, this->hook);
    curve.Interval().Upper(0.5);
    // The upper bound itself still belongs to the interval. There x is (1 + 3 * 2 + 3 * 2 + 1) / 8
    // = 1.75.
    EXPECT_EQ(curve.Position(0.5), vec3<TypeParam>(1.75, 2.5, 3));
    EXPECT_EQ(curve.Position(0.6), vec3<TypeParam>());
    EXPECT_EQ(curve.PositionD(-0.1), vec3<TypeParam>());
    ListOfPoints3D<TypeParam> derivatives;
    EXPECT_EQ(curve.EvaluatePosition(0.6, 2, derivatives), vec3<TypeParam>());
    // The list is still filled with two zero vectors, so a caller can index it without asking
    // whether t was inside.
    EXPECT_EQ(std::vector(derivatives.begin(), derivatives.end()),
              std::vector(2, vec3<TypeParam>()));
    EXPECT_EQ(curve.Curvature(0.6), 0);
}

TYPED_TEST(BezierCurveTest, StripRunsExactlyBetweenTheEndsOfAnyInterval) {
    using T = TypeParam;
    BezierCurve<T> curve(3, this->hook);
    // Bounds such as 0.3 have no exact binary form, so adding up steps could overshoot the end.
    // The last vertex would then be the origin, outside the box checked below.
    for (const T upper : {0.3, 0.5, 0.999999, 1.0}) {
        curve.Interval().Upper(upper);
        for (int count = 2; count < 40; ++count) {
            const RecordedMesh mesh = Tessellated(curve, {.counts = {count}});
            ASSERT_EQ(mesh.positions.size(), count);
            EXPECT_EQ(mesh.type, kLineStrip);
            // Vertices are stored relative to the curve's start, so the first is zero although the
            // curve begins at (1, 2, 3); World gives the absolute point.
            EXPECT_EQ(mesh.positions.front(), vec3<float>());
            EXPECT_THAT(mesh.World(count - 1), Near(curve.Position(upper), 1e-6));
            EXPECT_TRUE(LiesInBox(mesh, SBox3(1, 2, 3, 2, 3, 3)));
        }
    }
    EXPECT_EQ(Tessellated(curve, {.counts = {1}}).positions, (std::vector{vec3<float>()}));
    // Nothing to draw is a failure.
    for (const int count : {0, -1}) {
        const RecordedMesh none = Tessellated(curve, {.counts = {count}});
        EXPECT_TRUE(!none.succeeded && none.positions.empty() && !none.type);
    }
}

TYPED_TEST(BezierCurveTest, ClosestPointIsNoFartherThanAnySample) {
    using T = TypeParam;
    RandomNet<T> net(7, false);
    // Doubled end points make the first derivative vanish at both ends, 6 * (P1 - P0) = 0, where a
    // search that divides by the slope would break down.
    net.points[1] = net.points[0];
    net.points[5] = net.points[6];
    BezierCurve<T> curve(6, net.points.data());
    RandomSource<T> random;
    for (int trial = 0; trial < 40; ++trial) {
        // The second half of the trials narrows the interval, and the answer must then stay within
        // the part that is left.
        if (trial == 20) curve.Interval().LowerUpper(0.25, 0.75);
        const vec3<T> target = random.Point(1);
        double nearest = INFINITY;
        for (int i = 0; i <= 2048; ++i) {
            // std::lerp returns the upper bound exactly at 1, so the last sample can't fall
            // outside the interval and read as the origin.
            const T t = std::lerp(curve.Interval().Lower(), curve.Interval().Upper(), i / T(2048));
            nearest = std::min<double>(nearest, length(curve.Position(t) - target));
        }
        vec3<T> closest;
        curve.ClosestPointTo(target, closest);
        EXPECT_LE(length(closest - target), nearest + 1e-6);
        // A distance clearly below that of the nearest sample would mean a point off the curve.
        EXPECT_GE(length(closest - target), nearest - 1e-4);
    }
}

TYPED_TEST(BezierCurveTest, MissingPointsAreHarmless) {
    // Degree 2 keeps its 3 points despite the null pointer. The negative degrees and INT_MAX,
    // where degree + 1 would overflow, give none, though GetDegree still reports the number passed
    // in.
    for (const auto& [degree, count] : {std::pair(2, 3), {-1, 0}, {INT_MIN, 0}, {INT_MAX, 0}}) {
        const BezierCurve<TypeParam> curve(degree, nullptr);
        EXPECT_EQ(curve.GetDegree(), degree);
        EXPECT_EQ(curve.GetNumberControlPoints(), count);
        EXPECT_EQ(curve.PositionDDD(0.5), vec3<TypeParam>());
        EXPECT_EQ(curve.BoundingBox().IsEmpty(), count == 0);
        EXPECT_TRUE(IsWellFormed(Tessellated(curve)));
    }
}

}  // namespace
}  // namespace VEK::Objects
