/*
 * Checks B-spline curves and their rational form against independent references, for each scalar
 * type in Precisions. RandomNet supplies control points and weights, its Curve and ReferenceBasis
 * give the expected values, and FiniteDifference gives the expected derivatives. The first tests
 * call the static knot and basis functions, which count their arrays from index 1; later ones go
 * through whole curves, by evaluation and by the mesh that Tessellated records. The last ones feed
 * unfit numbers and failing allocations, where a curve must stay finite or draw nothing.
 */
#include "vek/curves/BSplineCurve.h"

#include <climits>

#include "support/MeshChecks.h"
#include "support/SplineReference.h"
#include "support/TestAllocator.h"
#include "vek/curves/RationalBSplineCurve.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::Each;
using testing::ElementsAre;

template <class T>
struct BSplineCurveTest : testing::Test {
    // Reached as this->kOpen in the tests, because the fixture is a dependent base class of each
    // typed test.
    static constexpr auto kOpen = BSplineCurve<T>::kOpen;
};
TYPED_TEST_SUITE(BSplineCurveTest, Precisions);

// Basis reads the first knot at index 1, so a filler takes index 0: {0, 0.5} becomes {-1, 0, 0.5}.
template <class T>
std::vector<T> FromIndexOne(std::vector<T> values) {
    values.insert(values.begin(), -1);
    return values;
}

TYPED_TEST(BSplineCurveTest, KnotsFollowTheType) {
    using Spline = BSplineCurve<TypeParam>;
    struct Probe : Spline {
        explicit Probe(int type) : Spline(2, nullptr, 4, typename Spline::EBSplineType(type)) {}
        using Spline::Knot;
    };
    const auto knots = [](int type) {
        // Four points of order 3 have 4 + 3 = 7 knots, which go to indices 1 to 7. The 9 left at
        // index 0 shows that this slot is not written.
        std::vector<TypeParam> x(8, 9);
        Probe(type).Knot(4, 3, x.data());
        return x;
    };
    // An open curve repeats each end knot as often as its order, here 3 times, so the last value
    // is 4 - 3 + 1 = 2.
    EXPECT_THAT(knots(0), ElementsAre(9, 0, 0, 0, 1, 2, 2, 2));
    EXPECT_THAT(knots(1), ElementsAre(9, 0, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ(knots(2), knots(1));
    // A number that names no known type leaves the whole buffer as it was.
    EXPECT_THAT(knots(5), Each(9));
}

TYPED_TEST(BSplineCurveTest, BasisMatchesTheRecursionAlsoOutsideTheDomain) {
    using T = TypeParam;
    // The double knot at 1 and the triple one at 2.5 give spans of length zero, so the recursion
    // meets 0 / 0 terms that must count as 0.
    const std::vector<T> knots = {0, 0.5, 1, 1, 2, 2.5, 2.5, 2.5, 4, 5, 7, 8};
    const std::vector<T> x = FromIndexOne(knots);
    for (int order = 1; order <= 7; ++order) {
        // Points plus order must equal the 12 knots, so npts falls from 11 to 5 as the order
        // grows.
        const int npts = std::ssize(knots) - order;
        const RandomNet<T> net(npts, true);
        const T* const h = net.weights.data();
        // The steps start below the first knot and end near 8.21, beyond the last. None falls on a
        // knot, where a low-order basis has a jump or kink that a finite difference can't follow.
        for (T t = -0.3; t < 8.5; t += T(0.37)) {
            SCOPED_TRACE(testing::Message() << "order " << order << " at " << t);
            T alone[13], n[13], d1[13], d2[13], r[13], dr[13], drAtT[13];
            BSplineCurve<T>::Basis(order, t, npts, x.data(), alone);
            BSplineCurve<T>::Basis(order, t, npts, x.data(), n, 13, d1, 13, d2, 13);
            RationalBSplineCurve<T>::RationalBasis(order, t, npts, x.data(), h, r);
            // This overload builds on the n and d1 computed above, while the next call starts
            // again from t; the two must agree exactly. Weights count from 0, so h[i] belongs to
            // entry i + 1 of the outputs.
            RationalBSplineCurve<T>::RationalBasis(npts, h, n, d1, dr, nullptr);
            RationalBSplineCurve<T>::RationalBasis(order, t, npts, x.data(), h, drAtT, nullptr);
            for (int i = 0; i < npts; ++i) {
                const auto basis = [&](Exact s) { return ReferenceBasis(knots, i, order - 1, s); };
                const auto rational = [&](Exact s) {
                    Exact sum = 0;
                    for (int j = 0; j < npts; ++j)
                        sum += h[j] * ReferenceBasis(knots, j, order - 1, s);
                    // Where no basis function is active the sum is 0, and the expected value is
                    // then 0 instead of 0 / 0.
                    return sum == 0 ? 0 : h[i] * basis(s) / sum;
                };
                EXPECT_NEAR(alone[i + 1], basis(t), kRounding<T>);
                EXPECT_EQ(n[i + 1], alone[i + 1]);
                EXPECT_NEAR(d1[i + 1], FiniteDifference(basis, 1, t), 1e-4);
                EXPECT_NEAR(d2[i + 1], FiniteDifference(basis, 2, t), 1e-4);
                EXPECT_NEAR(r[i + 1], rational(t), kRounding<T>);
                EXPECT_NEAR(dr[i + 1], FiniteDifference(rational, 1, t), 1e-4);
                EXPECT_EQ(drAtT[i + 1], dr[i + 1]);
            }
        }
    }
}

TYPED_TEST(BSplineCurveTest, BasisPicksUpTheLastKnotAndMindsCapacities) {
    using T = TypeParam;
    const T end = 0.7;
    const T x[] = {-1, 0, 0, 0, T(0.2), end, end, end};
    std::vector<T> n(8, 9), d1(8, 9), tooSmall(8, 9);
    // With 7 knots an output needs 8 entries. The third one claims only 7, so it is cleared but
    // gets no results: the last function's second derivative would be 2 / 0.5^2 = 8, yet index 4
    // stays 0.
    BSplineCurve<T>::Basis(3, end, 4, x, n.data(), 8, d1.data(), 8, tooSmall.data(), 7);
    // With half-open spans each function would be 0 at the last knot; the last function must be 1
    // there instead.
    EXPECT_THAT(n, ElementsAre(0, 0, 0, 0, 1, 0, 0, 9));
    // The last function rises with slope 2 / (0.7 - 0.2) = 4. Its neighbour has -4, since the
    // functions sum to 1 and their slopes to 0.
    EXPECT_THAT(d1, testing::Pointwise(Near(1e-5), std::vector<T>{0, 0, 0, -4, 4, 0, 0, 9}));
    EXPECT_THAT(tooSmall, ElementsAre(0, 0, 0, 0, 0, 0, 0, 9));
}

TYPED_TEST(BSplineCurveTest, LongCurvesMatchTheDefinition) {
    using T = TypeParam;
    using Spline = BSplineCurve<T>;
    constexpr int kCount = 100;
    for (const auto type : {Spline::kOpen, Spline::kUniform}) {
        for (const int degree : {1, 3, 5}) {
            const auto check = [&](const Spline& curve, const RandomNet<T>& net) {
                const auto exact = net.Curve(
                    (type == Spline::kOpen ? OpenKnots<T> : UniformKnots<T>)(kCount, degree),
                    degree);
                // These parameters lie in the domain of both types at each degree. For degree 5 an
                // open curve runs from 0 to 100 - 5 = 95, a uniform one from 5 to 100.
                for (const T t : {5.25, 50.5, 94.75}) {
                    EXPECT_THAT(curve.Position(t), Near(exact(t), kRounding<T>));
                    EXPECT_THAT(curve.PositionD(t), NearDerivative(FiniteDifference(exact, 1, t)));
                    EXPECT_THAT(curve.PositionDD(t), NearDerivative(FiniteDifference(exact, 2, t)));
                    EXPECT_THAT(curve.PositionDDD(t),
                                NearDerivative(FiniteDifference(exact, 3, t)));

                    // All at once, from one basis; a rational curve gives only the first.
                    ListOfPoints3D<T> derivatives;
                    const bool rational = dynamic_cast<const RationalBSplineCurve<T>*>(&curve);
                    EXPECT_THAT(curve.EvaluatePosition(t, 2, derivatives),
                                Near(exact(t), kRounding<T>));
                    ASSERT_EQ(derivatives.Count(), rational ? 1 : 2);
                    EXPECT_THAT(derivatives[0], NearDerivative(FiniteDifference(exact, 1, t)));
                    if (!rational) {
                        EXPECT_THAT(derivatives[1], NearDerivative(FiniteDifference(exact, 2, t)));
                    }
                    EXPECT_EQ(derivatives[0], curve.PositionD(t));
                }
            };
            const RandomNet<T> plain(kCount, false), weighted(kCount, true);
            const vec3<T>* const points = weighted.points.data();
            check(Spline(degree, plain.points.data(), kCount, type), plain);
            check(RationalBSplineCurve<T>(degree, points, weighted.weights.data(), kCount, type),
                  weighted);
        }
    }
}

TYPED_TEST(BSplineCurveTest, EvaluatePositionTakesTheDerivativesOfADerivedClass) {
    using T = TypeParam;
    const RandomNet<T> net(6, false);
    struct Tilted : BSplineCurve<T> {
        using BSplineCurve<T>::BSplineCurve;
        // EvaluatePosition has to ask this override for the first derivative and not take it from
        // its own basis; the second still comes from the base class.
        vec3<T> PositionD(T) const override { return {1, 2, 3}; }
    };
    const Tilted curve(2, net.points.data(), 6, this->kOpen);
    ListOfPoints3D<T> derivatives;
    EXPECT_EQ(curve.EvaluatePosition(1.5, 2, derivatives), curve.Position(1.5));
    ASSERT_EQ(derivatives.Count(), 2);
    EXPECT_EQ(derivatives[0], vec3<T>(1, 2, 3));
    EXPECT_EQ(derivatives[1], curve.PositionDD(1.5));
}

TYPED_TEST(BSplineCurveTest, RationalQuarterCircleIsRoundFromEndToEnd) {
    using T = TypeParam;
    const vec3<T> points[] = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    // A middle weight of cos(45 degrees) makes the three points an exact quarter circle of radius
    // 2, hence the curvature 1 / 2.
    const T weights[] = {1, std::sqrt(T(0.5)), 1};
    const RationalBSplineCurve<T> arc(2, points, weights, 3, this->kOpen);
    for (const T t : {0.0, 0.3, 1.0}) EXPECT_NEAR(arc.Curvature(t), 0.5, kRounding<T>);

    const RecordedMesh mesh = Tessellated(arc, {.counts = {16}});
    ASSERT_EQ(mesh.positions.size(), 16);
    EXPECT_EQ(mesh.type, kLineStrip);
    EXPECT_EQ(mesh.World(15), vec3<double>(0, 2, 0));
    EXPECT_TRUE(LiesOn(mesh, [](const vec3<double>& p) { return length(p) - 2; }));

    ListOfPoints3D<T> derivatives;
    arc.EvaluatePosition(0, 2, derivatives);
    ASSERT_EQ(derivatives.Count(), 1);
    // At the start the derivative is degree * w1 / w0 * (P1 - P0), here 2 * sqrt(0.5) * 2 =
    // sqrt(8) along y.
    EXPECT_THAT(derivatives[0], Near(vec3<double>(0, std::sqrt(8), 0), 1e-6));
}

TYPED_TEST(BSplineCurveTest, IntervalSelectsAFractionOfTheDomain) {
    using V = vec3<TypeParam>;
    const V points[] = {{1, 0, 0}, {1, 4, 0}, {3, 4, 0}};
    BSplineCurve<TypeParam> curve(1, points, 3, BSplineCurve<TypeParam>::kUniform);
    // The domain of this uniform curve is 1 to 3, so the lower bound 0.25 starts drawing at 1 +
    // 0.25 * 2 = 1.5. The samples fall at 1.5, 2, 2.5 and 3. Recorded positions are relative to
    // the curve's start, which turns (1, 2, 0) into (0, 2, 0).
    curve.Interval().Lower(0.25);
    EXPECT_THAT(
        Tessellated(curve, {.counts = {4}}).positions,
        testing::Pointwise(Near(0), std::vector<V>{{0, 2, 0}, {0, 4, 0}, {1, 4, 0}, {2, 4, 0}}));
    // Counted to the span from 3 to 4, the last function would fall with slope -1 and give (-3,
    // -4, 0).
    EXPECT_EQ(curve.PositionD(3), V(2, 0, 0)) << "the domain's end belongs to its last span";
}

TYPED_TEST(BSplineCurveTest, EndTangentsShapeThePolygon) {
    using T = TypeParam;
    const RandomNet<T> net(4, false);
    const vec3<T> start(1, 2, 3), end(0, -1, 0);
    const BSplineCurve<T> curve(3, net.points.data(), 4, this->kOpen, start, end);
    // The two tangents add two control points, which moves the end of the open domain from 4 - 3 =
    // 1 to 6 - 3 = 3.
    EXPECT_EQ(curve.GetNumberControlPoints(), 6);
    EXPECT_EQ(curve.Position(0), net.points.front());
    EXPECT_EQ(curve.Position(3), net.points.back());
    EXPECT_THAT(curve.PositionD(0), Near(start, kRounding<T>));
    EXPECT_THAT(curve.PositionD(3), Near(end, kRounding<T>));
}

TYPED_TEST(BSplineCurveTest, WeightsStartAtOneAndSurviveARefusal) {
    using T = TypeParam;
    const vec3<T> points[] = {{0, 0, 0}, {4, 0, 0}};
    const T weights[] = {3, 5, 7};
    RationalBSplineCurve<T> line(1, points, nullptr, 2, this->kOpen);
    const RationalBSplineCurve<T> copy = line;
    // Only the first weight becomes 3, so the midpoint moves from 2 to (3 * 0 + 1 * 4) / (3 + 1) =
    // 1.
    line.SetPointsWeight(weights, 1);
    EXPECT_EQ(line.Position(0.5).x, 1);
    // More weights than points, a negative count and a null array are each refused as a whole.
    // Taking over 3 and 5 would move the midpoint to 20 / 8 = 2.5.
    line.SetPointsWeight(weights, 3);
    line.SetPointsWeight(weights, -1);
    line.SetPointsWeight(nullptr, 2);
    EXPECT_EQ(line.Position(0.5).x, 1);
    // The copy owns its weights, which are still 1.
    EXPECT_EQ(copy.Position(0.5).x, 2);
}

TYPED_TEST(BSplineCurveTest, NumbersThatDoNotFitAreHarmless) {
    using T = TypeParam;
    const RandomNet<T> net(5, false);
    const T zeros[5] = {};
    // INT_MAX leaves no room for degree + 1 in an int. The counts stop at 5 because a constructor
    // can't tell how many points stand behind its pointer.
    for (const int degree : {INT_MIN, -1, 0, 2, 7, 1'000'000'000, INT_MAX}) {
        for (const int count : {INT_MIN, 0, 1, 5}) {
            for (const int kind : {0, 1, 5}) {
                const auto type = typename BSplineCurve<T>::EBSplineType(kind);
                // Weights of zero make the rational denominator 0, which must not surface as NaN.
                const RationalBSplineCurve<T> weightless(degree, nullptr, zeros, count, type);
                const BSplineCurve<T> curve(degree, net.points.data(), count, type, {}, {});
                EXPECT_TRUE(IsWellFormed(Tessellated(weightless, {.counts = {5}})));
                EXPECT_TRUE(IsWellFormed(Tessellated(curve, {.counts = {5}})));
                for (const T t : WildParameters<T>()) {
                    EXPECT_EQ(weightless.PositionDDD(t), vec3<T>());
                    EXPECT_TRUE(std::isfinite(curve.Curvature(t)));
                }
            }
        }
    }
}

TYPED_TEST(BSplineCurveTest, EvaluatingAllocatesNothingUpToDegree15) {
    const RandomNet<TypeParam> net(60, true);
    const RationalBSplineCurve<TypeParam> curve(15, net.points.data(), 60, this->kOpen);
    // Created after the curve, so that only the evaluation is counted.
    const TestAllocator allocator;
    curve.PositionDDD(7.5);
    EXPECT_EQ(allocator.Allocations(), 0);
}

TYPED_TEST(BSplineCurveTest, SurvivesEveryAllocationFailure) {
    const RandomNet<TypeParam> net(80, true);
    SweepAllocationFailures([&] {
        const RationalBSplineCurve<TypeParam> source(70, net.points.data(), 80, this->kOpen);
        // The target starts with other sizes than the source, so an assignment that stops midway
        // could pair a new degree with old arrays. Such a target must refuse to draw.
        RationalBSplineCurve<TypeParam> target(2, net.points.data(), 4, this->kOpen);
        try {
            target = source;
        } catch (const std::bad_alloc&) {
            EXPECT_FALSE(Tessellated(target, {.counts = {3}}).succeeded) << "half old, half new";
        }
        const RecordedMesh mesh = Tessellated(target, {.counts = {3}});
        // Drawing may run out of memory too, and a failed mesh must then hold no points.
        EXPECT_TRUE(mesh.succeeded ? IsWellFormed(mesh)
                                   : testing::AssertionResult(mesh.positions.empty()));
    });
}

TYPED_TEST(BSplineCurveTest, NullFromTheAllocatorGivesANeutralCurve) {
    using T = TypeParam;
    const RandomNet<T> net(6, true);
    const auto copied = [&] {
        const RationalBSplineCurve<T> source(3, net.points.data(), net.weights.data(), 6,
                                             this->kOpen);
        // Names the copy constructor, since returning source itself could move it or make no copy.
        return RationalBSplineCurve<T>(source);
    };
    ExpectWholeOrNeutralWithoutMemory(copied, T(1.5));
    ExpectWholeOrNeutralWithoutMemory(
        [&] { return BSplineCurve<T>(3, net.points.data(), 6, this->kOpen, {}, {}); }, T(1.5));
}

}  // namespace
}  // namespace VEK::Objects
