/*
 * Checks NURBS curves in each precision against independent answers: reference splines from the
 * support headers, finite differences, and shapes with a known formula such as parabolas and
 * circles. A thin subclass opens up the evaluators, so that one position can be reached by several
 * routes and compared. Curves keep evaluation data between calls, even when const, so the order of
 * calls matters in many tests: they evaluate once to fill that data, then switch mode, jump to
 * another span, assign or count allocations. Later tests cover sampling into a mesh,
 * interpolation, unusable numbers and failing memory.
 */
#include "vek/curves/NurbsCurve.h"

#include <climits>
#include <numbers>

#include "support/MeshChecks.h"
#include "support/SplineReference.h"
#include "support/TestAllocator.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

/// A curve with its machinery laid open.
template <class T>
struct Nurbs : NurbsCurve<T> {
    using Base = NurbsCurve<T>;
    using Base::Base;

    // Whether the curve is rational follows from the weights: leaving them out passes false along
    // with a pointer that may be null. The counts are taken from the vectors, so a test that wants
    // counts and arrays to disagree has to call the inherited constructor instead.
    Nurbs(int degree, const std::vector<vec3<T>>& points, const std::vector<T>& knots,
          const std::vector<T>& weights = {})
        : Base(degree, std::ssize(points), points.data(), std::ssize(knots), knots.data(),
               !weights.empty(), weights.data(), 1e-6) {}

    // The parameterization is an int cast to the enum, which lets tests pass -1 as well. A null
    // tangent means that no derivative is prescribed at that end.
    Nurbs(const std::vector<vec3<T>>& through, int parameterization, const vec3<T>* start = nullptr,
          const vec3<T>* end = nullptr)
        : Base(std::ssize(through), through.data(), KnotParameterization(parameterization), start,
               end, 1e-6) {}

    // Order n sits at index n - 1 because the list leaves out the position itself, whereas
    // PointOnCurveData keeps the same order at index n. The count is checked here, so a caller
    // that ignores the result still tests that n derivatives come back.
    vec3<T> Derivative(int n, T t) const {
        ListOfPoints3D<T> derivatives;
        EvaluatePosition(t, n, derivatives);
        EXPECT_EQ(derivatives.Count(), n);
        return derivatives[n - 1];
    }

    using Base::BringParamToBounds, Base::EndParameter, Base::EvalPntInForwardDiffBasis,
        Base::Evaluate, Base::EvaluatePosition, Base::GetIntervalIndex, Base::IntervalParam,
        Base::IsClamped, Base::IsEqualTo, Base::MultiplicityAt, Base::SetCurrentData,
        Base::SetCurrentDataLeft, Base::SetMultiEvalMode;
};

// Builds the circle from four quarter arcs, one per unit of the parameter, so t = 1 is its top and
// t = 3 its bottom. The weights of sqrt(0.5) at the corners of the square turn each parabola into
// an exact arc. Nine points of degree 2 need 9 + 2 + 1 = 12 knots, and the doubled inner knots
// make the curve touch its four axis points.
template <class T>
Nurbs<T> FullCircle(T radius, const vec3<T>& center = {}) {
    std::vector<vec3<T>> points = {{1, 0, 0},   {1, 1, 0},  {0, 1, 0},  {-1, 1, 0}, {-1, 0, 0},
                                   {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}};
    for (vec3<T>& point : points) point = center + radius * point;
    const T w = std::sqrt(T(0.5));
    return {2, points, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}, {1, w, 1, w, 1, w, 1, w, 1}};
}

// The shared cubic has two spans, [0, 1] and [1, 2], and 5 + 3 + 1 = 9 knots. It is built from the
// two members above it, so they must stay declared before it.
template <class T>
struct NurbsCurveTest : testing::Test {
    const RandomNet<T> net{5, false};
    const std::vector<T> knots = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    Nurbs<T> cubic{3, net.points, knots};
};
TYPED_TEST_SUITE(NurbsCurveTest, Precisions);

// The ID is the interned class name, and for double that name is spelled with Precision. Code that
// looks the class up by name has to use this spelling.
TEST(NurbsCurveIdentity, TheDoubleClassIsNamedPrecision) {
    EXPECT_EQ(NurbsCurve<float>::InterfaceID(), Intern(L"NurbsCurve<float>"));
    EXPECT_EQ(NurbsCurve<double>::InterfaceID(), Intern(L"NurbsCurve<Precision>"));
}

// Compares single evaluation, multi evaluation, forward differences and the record with the same
// reference, for plain and rational curves of low and high degree.
TYPED_TEST(NurbsCurveTest, EveryRoadLeadsToTheDefinition) {
    using T = TypeParam;
    for (const bool rational : {false, true}) {
        for (const int degree : {0, 1, 2, 3, 6, 12, 13}) {
            const int count = degree + 4;
            const RandomNet<T> net(count, rational);
            std::vector<T> knots = OpenKnots<T>(count, degree);
            // Moves the knots away from zero and makes the spans unequal: 0, 1, 2 become 3, 6, 11.
            // An evaluator that assumes a start at 0 or spans of length 1 then gives wrong
            // results. The map rises for knots from 0 up, so their order is kept.
            for (T& knot : knots) knot = 3 + knot * (knot + 2);
            const auto exact = net.Curve(knots, degree);
            Nurbs<T> curve(degree, net.points, knots, rational ? net.weights : std::vector<T>());
            PointOnCurveData<T> record;

            // The values jump forwards and backwards, so data loaded for one span has to be
            // replaced rather than reused. All of them are exact in float too.
            for (const T t : {3.125, 26.5, 5.75, 12.0, 17.5}) {
                SCOPED_TRACE(testing::Message() << "degree " << degree << " at " << t);
                const auto atT = Near(exact(t), kRounding<T>);
                EXPECT_THAT(curve.SetMultiEvalMode(false).EvaluatePosition(t), atT);
                EXPECT_THAT(curve.SetMultiEvalMode(true).EvaluatePosition(t), atT);
                EXPECT_THAT(curve.EvalPntInForwardDiffBasis(t + T(0.25)),
                            Near(exact(t + 0.25), kRounding<T>));
                // The forward differences were just evaluated at another parameter, and whatever
                // they left in the shared data must not leak into a normal evaluation.
                EXPECT_THAT(curve.EvaluatePosition(t), atT) << "after the forward differences";

                record.MoveTo(t);
                // The orders come unsorted, so a lower one is asked for after a higher one and
                // must neither be skipped nor spoil it.
                for (const int n : {2, 1, 3}) {
                    const auto expected = NearDerivative(FiniteDifference(exact, n, t));
                    curve.Evaluate(n, record);
                    EXPECT_THAT(record.mDerivatives[n], expected);
                    EXPECT_THAT(curve.Derivative(n, t), expected);
                }
                // Bit n marks order n. Bit 0 is still clear after orders 1 to 3, so the position
                // has to be requested on its own before mPoint is read.
                EXPECT_EQ(record.mValidOrders, 0b1110);
                curve.Evaluate(0, record);
                EXPECT_THAT(record.mPoint, atT);
            }
        }
    }
}

// With degree + 1 points there is a single span, and a clamped curve starts and ends exactly on
// its outer control points. The parameter 1 is a whole span away from the start, where a
// polynomial of degree 60 expanded around 0 would add up many large terms that cancel.
TYPED_TEST(NurbsCurveTest, HighDegreesKeepTheirDigitsAcrossASpan) {
    using T = TypeParam;
    for (const int degree : {12, 60}) {
        const RandomNet<T> net(degree + 1, false);
        Nurbs<T> curve(degree, net.points, OpenKnots<T>(degree + 1, degree));
        curve.SetMultiEvalMode(true);
        EXPECT_THAT(curve.EvaluatePosition(0), Near(net.points.front(), 1e-7));
        EXPECT_THAT(curve.EvaluatePosition(1), Near(net.points.back(), 1e-7));
    }
}

TYPED_TEST(NurbsCurveTest, ExtrapolatesAndRecoversFromNaN) {
    using T = TypeParam;
    // These points give x = 2t(1 - t) / 2 + t^2 = t and y = t^2, so the expected value is known
    // outside [0, 1] as well: t = 3 gives (3, 9).
    const Nurbs<T> parabola(2, {{0, 0, 0}, {0.5, 0, 0}, {1, 1, 0}}, {0, 0, 0, 1, 1, 1});
    // NaN goes first on purpose: the evaluations that follow use the same curve and must not
    // inherit anything from it.
    EXPECT_TRUE(std::isnan(parabola.EvaluatePosition(NAN).x));
    for (const T t : {-0.5, 1.0, 3.0}) {
        // Starts at 0 so that the 1 expected of a curve without weights must have been written by
        // the call.
        T weight = 0;
        EXPECT_THAT(parabola.EvaluatePosition(t, &weight),
                    Near(vec3<T>(t, t * t, 0), kRounding<T>));
        EXPECT_EQ(weight, 1);
    }
}

TYPED_TEST(NurbsCurveTest, KnotQueries) {
    using T = TypeParam;
    const Nurbs<T>& cubic = this->cubic;
    EXPECT_EQ(cubic.Interval(), ParamInterval<T>(0, 2));
    // The argument is the index of a knot, not its value. Index 2 holds 0, which occurs four
    // times, index 4 holds the single 1, and index 9 is past the last knot.
    EXPECT_EQ(cubic.MultiplicityAt(2), 4);
    EXPECT_EQ(cubic.MultiplicityAt(4), 1);
    EXPECT_EQ(cubic.MultiplicityAt(9), 0);
    EXPECT_TRUE(cubic.IsClamped());
    EXPECT_FALSE(Nurbs<T>(3, this->net.points, UniformKnots<T>(5, 3)).IsClamped());

    ParamInterval<T> span;
    // A parameter on an inner knot belongs to the span that starts there, so 1 gives the span [1,
    // 2] at index 4.
    EXPECT_EQ(cubic.GetIntervalIndex(4, 1, span), 4);
    EXPECT_EQ(span, ParamInterval<T>(1, 2));
    // The parameter is pulled strictly inside the domain, by 1e-8 where the type can express it.
    // In float 2 - 1e-8 rounds back to 2, so the middle of the last span, 1.5, is used.
    EXPECT_EQ(cubic.IntervalParam(-0.5), T(1e-8));
    EXPECT_EQ(cubic.IntervalParam(2), (std::is_same_v<T, float> ? 1.5 : 2 - 1e-8));
    // Near 1e9 a step of 1e-8 is lost in double as well, so both precisions fall back to the
    // middle of the span.
    const Nurbs<T> far(1, {{}, {}}, {1e9, 1e9, 1e9 + 1024, 1e9 + 1024});
    EXPECT_EQ(far.IntervalParam(0), 1e9 + 512);
}

TYPED_TEST(NurbsCurveTest, SpansLoadFromEitherSideAndAtTheEnds) {
    using T = TypeParam;
    EvalDataNurbCrv<T> data(3, 4, false, false);
    // The sides differ only on the inner knot 1, where the right span is 4 and the left one 3. The
    // domain ends at 2, so there and beyond it both sides give the last span.
    const struct {
        T t;
        int right, left;
    } cases[] = {{0, 3, 3}, {1, 4, 3}, {1.5, 4, 4}, {2, 4, 4}, {9, 4, 4}};
    for (const auto [t, right, left] : cases) {
        this->cubic.SetCurrentData(t, data);
        EXPECT_EQ(data.SpanIndex(), right);
        this->cubic.SetCurrentDataLeft(t, data);
        EXPECT_EQ(data.SpanIndex(), left);
        EXPECT_EQ(data.SpanInterval().Lower(), this->knots[right]);
    }
    // Span 4 is still loaded from the last case. Its local function j belongs to control point 4 -
    // 3 + j, hence the index 1 + j in the reference.
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(data.BasisValue(j, 1.25), ReferenceBasis(this->knots, 1 + j, 3, 1.25),
                    kRounding<T>);
    }

    // A curve of degree 1 with five simple knots is defined from knots[1] to knots[3], that is on
    // [1, 3]. It has a corner at t = 2, where the direction changes from x to y.
    const Nurbs<T> corner(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2, 3, 4});
    PointOnCurveData<T> record;
    record.MoveTo(2);
    corner.Evaluate(1, record);
    EXPECT_EQ(record.mDerivatives[1], vec3<T>(0, 1, 0));
    corner.SetCurrentDataLeft(1, *record.mEvalData);
    EXPECT_EQ(record.mEvalData->SpanIndex(), 1) << "nothing lies left of the domain";
    // Loading the left span first decides which side of the corner Evaluate reports: it keeps a
    // loaded span that touches t. Without this line the derivative would again be the one to the
    // right.
    corner.SetCurrentDataLeft(2, *record.mEvalData);
    corner.Evaluate(1, record);
    EXPECT_EQ(record.mDerivatives[1], vec3<T>(1, 0, 0));
}

// A curve with one knot more than it has points is periodic. The reference is an ordinary curve
// with the same points and knots repeated over nine periods, so that wrapping has nothing to hide
// behind.
TYPED_TEST(NurbsCurveTest, PeriodicCurveIsItsPolygonUnrolled) {
    using T = TypeParam;
    constexpr int kDegree = 3;
    // With fewer spans than the four points a cubic needs, the points wrap around more than once
    // within a single span.
    for (const int spans : {1, 2, 6}) {
        const RandomNet<T> net(spans, true);
        std::vector<T> knots;
        // The knots are 0, 2, 5, 9 and so on, so each span has its own length and a shift by one
        // span shows.
        for (int i = 0; i <= spans; ++i) knots.push_back(i * (i + 3) / 2);
        const T period = knots.back();
        const Nurbs<T> curve(kDegree, net.points, knots, net.weights);
        EXPECT_TRUE(curve.IsPeriodic());
        EXPECT_EQ(curve.NumControlPoints(), spans + 1);

        RandomNet<T> unrolled(0, true);
        std::vector<T> unrolledKnots;
        // Knot i is moved by i / spans - 4 periods, which puts four periods before zero. For one
        // span of length 2 the domain starts at knot 3, which is -2, just where the loop below
        // begins. The extra kDegree + 1 knots have no points, hence the continue.
        for (int i = 0; i <= 9 * spans + kDegree; ++i) {
            unrolledKnots.push_back(knots[i % spans] + (i / spans - 4) * period);
            if (i >= 9 * spans) continue;
            unrolled.points.push_back(net.points[i % spans]);
            unrolled.weights.push_back(net.weights[i % spans]);
        }
        const auto exact = unrolled.Curve(unrolledKnots, kDegree);
        for (T t = -period; t <= 2 * period; t += period / 8) {
            EXPECT_THAT(curve.EvaluatePosition(t), Near(exact(t), kRounding<T>))
                << spans << " spans at " << t;
        }
        EXPECT_THAT(curve.EvaluatePosition(1e9), Near(exact(std::fmod(1e9, period)), kRounding<T>));
        // The end of the period stays where it is and is not wrapped to 0.
        EXPECT_EQ(curve.BringParamToBounds(period), period);
    }
}

TYPED_TEST(NurbsCurveTest, BoxEqualityAndCopies) {
    using T = TypeParam;
    // The corners of the control polygon and the extent of the circle give the same box here.
    EXPECT_THAT(FullCircle<T>(2).BoundingBox().Max(), Near(vec3<double>(2, 2, 0), 1e-6));

    const GeomTol<T> tol = NurbsCurve<T>::tolerance();
    auto points = this->net.points;
    EXPECT_TRUE(this->cubic.IsEqualTo(Nurbs<T>(3, points, UniformKnots<T>(5, 3)), tol));
    EXPECT_FALSE(this->cubic.IsEqualTo(Nurbs<T>(3, points, this->knots, this->net.weights), tol));
    points[2].x += T(1e-3);
    EXPECT_FALSE(this->cubic.IsEqualTo(Nurbs<T>(3, points, this->knots), tol));

    Nurbs<T> target = this->cubic;
    // Evaluating before the assignment fills the target with data for a plain cubic, which the
    // rational circle of degree 2 must not go on using.
    EXPECT_EQ(target.EvaluatePosition(0), points.front());
    target = FullCircle<T>(2);
    // Assigns the curve to itself; the detour through its address avoids the warning some
    // compilers give for that.
    target = *&target;
    T weight;
    EXPECT_NEAR(length(target.EvaluatePosition(0.5, &weight)), 2, kRounding<T>);
    // In the middle of an arc the weight is 1/4 + sqrt(0.5)/2 + 1/4, which is (1 + sqrt(0.5)) / 2.
    EXPECT_NEAR(weight, (1 + std::sqrt(0.5)) / 2, kRounding<T>);
    target.SetMultiEvalMode(true).EvaluatePosition(0.25);
    // Cleared so that the value from the first evaluation cannot pass for the result of multi
    // evaluation.
    weight = 0;
    EXPECT_NEAR(length(target.EvaluatePosition(0.5, &weight)), 2, kRounding<T>);
    EXPECT_NEAR(weight, (1 + std::sqrt(0.5)) / 2, kRounding<T>);
    EXPECT_EQ(target.EndParameter(), 4);
}

TYPED_TEST(NurbsCurveTest, SamplingMeetsTheToleranceOfEachLevelOfDetail) {
    // The chord of a parabola strays by h^2 / 4 over a step of h. This box is 1 long.
    const Nurbs<TypeParam> parabola(2, {{0, 0, 0}, {0.5, 0, 0}, {1, 1, 0}}, {0, 0, 0, 1, 1, 1});
    // For 64, 32 and 16 steps the chord strays by about 0.00006, 0.00024 and 0.00098. Levels 11
    // and 4 share one step count, while 12 is finer and 3 coarser. A mesh has one position more
    // than steps.
    for (const auto& [detail, steps] : {std::pair(12, 64), {11, 32}, {4, 32}, {3, 16}}) {
        const RecordedMesh mesh = Tessellated(parabola, {.detail = detail});
        ASSERT_EQ(mesh.positions.size(), steps + 1) << "level " << detail;
        for (int i = 0; i <= steps; ++i) {
            const double x = double(i) / steps;
            EXPECT_THAT(mesh.positions[i], Near(vec3<double>(x, x * x, 0), 1e-6));
        }
    }
    EXPECT_TRUE(parabola.MultiEvalMode());
}

TYPED_TEST(NurbsCurveTest, SamplesAreAbsoluteAndFollowTheInterval) {
    Nurbs<TypeParam> circle = FullCircle<TypeParam>(3);
    const RecordedMesh whole = Tessellated(circle);
    EXPECT_TRUE(whole.succeeded && !whole.type);
    EXPECT_TRUE(LiesOn(whole, [](const vec3<double>& p) { return length(p) - 3; }));
    EXPECT_NEAR(Length(whole), 6 * std::numbers::pi, 0.01);
    // A curve drawn by itself ignores both the requested counts and the offset, so its positions
    // do not change.
    EXPECT_EQ(Tessellated(circle, {.counts = {2}, .offset = vec3<double>(5, 5, 5)}).positions,
              whole.positions);

    // Interval() hands out a reference, so this narrows the curve itself to its left half, from
    // the top to the bottom.
    circle.Interval().LowerUpper(1, 3);
    const RecordedMesh half = Tessellated(circle);
    EXPECT_THAT(half.positions.front(), Near(vec3<double>(0, 3, 0), 1e-6));
    EXPECT_THAT(half.positions.back(), Near(vec3<double>(0, -3, 0), 1e-6));
}

// Here x = 3t and y = 3t(1 - t)(1 - 2t). At t = 0.5 the curve lies exactly on its chord, so a test
// of the middle alone would stop at two points, although y reaches 0.28 at t = 0.25.
TYPED_TEST(NurbsCurveTest, SamplingFindsAWaveThatCrossesItsChordInTheMiddle) {
    const Nurbs<TypeParam> wave(3, {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}},
                                OpenKnots<TypeParam>(4, 3));
    EXPECT_GT(Tessellated(wave).positions.size(), 20);
    EXPECT_EQ(
        Tessellated(Nurbs<TypeParam>(1, {{1, 2, 3}, {4, 5, 6}}, {0, 0, 1, 1})).positions.size(), 2);
}

TYPED_TEST(NurbsCurveTest, SamplingChasesNeitherNaNNorRounding) {
    using T = TypeParam;
    auto points = this->net.points;
    // NaN compares false with any tolerance, so refinement needs a limit of its own. Point 0
    // spoils only the first span and point 2 reaches both; the second round keeps point 0 broken
    // too.
    for (const int broken : {0, 2}) {
        points[broken].y = NAN;
        EXPECT_LT(Tessellated(Nurbs<T>(3, points, this->knots)).positions.size(), 200);
    }
    // Dividing by the weights leaves rounding noise around the one point, which must not be taken
    // for curvature.
    const std::vector<vec3<T>> same(5, {1000.1, 2000.2, 3000.3});
    EXPECT_EQ(
        Tessellated(Nurbs<T>(3, same, this->knots, RandomNet<T>(5, true).weights)).positions.size(),
        2);
}

TEST(NurbsCurveInList, IsRelativeToTheOriginOfTheList) {
    // Near 1e7 neighbouring floats are 1 apart, so positions stored as floats can only follow this
    // circle when they are kept relative to an origin.
    const vec3<double> center(1e7 + 0.3, 0, 5);
    ListOfCurves<double> list;
    list.AddNew<NurbsCurve<double>>(FullCircle(2.0, center));
    const RecordedMesh mesh = Tessellated(list);
    EXPECT_TRUE(LiesOn(mesh, [&](const vec3<double>& p) { return length(p - center) - 2; }));
    EXPECT_EQ(mesh.type, kLines);
    EXPECT_NEAR(Length(mesh), 4 * std::numbers::pi, 0.01);
}

TEST(NurbsCurveInList, IsDrawnThroughItsOverrideAndAbsoluteAgainAfterwards) {
    // Counts the calls to show that the list goes through the virtual function. The counter is
    // mutable because SamplePoints is const.
    struct Counting : NurbsCurve<double> {
        explicit Counting(const NurbsCurve& curve) : NurbsCurve(curve) {}
        bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                          const ListOfInts& counts, const APrimitiveContext* ctx) const override {
            ++calls;
            return NurbsCurve::SamplePoints(vb, ib, counts, ctx);
        }
        mutable int calls = 0;
    };
    const Request request{.offset = vec3<double>(5, 0, 0)};
    ListOfCurves<double> list;
    const Counting* const curve = list.AddNew<Counting>(FullCircle(2.0));
    // The first point is (2, 0, 0), and the list subtracts the offset of 5 from it. The same curve
    // drawn alone afterwards gives 2 again, so nothing of the list's offset may stay in it.
    EXPECT_THAT(Tessellated(list, request).positions.at(0), Near(vec3<double>(-3, 0, 0), 1e-6));
    EXPECT_EQ(curve->calls, 1);
    EXPECT_THAT(Tessellated(*curve, request).positions.at(0), Near(vec3<double>(2, 0, 0), 1e-6));
}

TYPED_TEST(NurbsCurveTest, InterpolationPassesThroughItsPointsWithItsEndConditions) {
    using T = TypeParam;
    const vec3<T> start(1, 0, 2), end(0, -1, 0.5);
    const double near = 10 * kRounding<T>;
    for (const int count : {2, 3, 4, 40}) {
        const auto through = RandomNet<T>(count, false).points;
        for (const int parameterization : {0, 1, 2, -1}) {
            // Bit 0 gives a start tangent and bit 1 an end tangent, so the four values cover each
            // combination.
            for (const int given : {0, 1, 2, 3}) {
                SCOPED_TRACE(testing::Message()
                             << count << " " << parameterization << " " << given);
                const bool hasStart = given & 1, hasEnd = given & 2;
                const Nurbs<T> curve(through, parameterization, hasStart ? &start : nullptr,
                                     hasEnd ? &end : nullptr);
                // A cubic through count points needs two more control points for its end
                // conditions, and count + 2 + 3 + 1 knots.
                EXPECT_EQ(curve.NumControlPoints(), count + 2);
                EXPECT_EQ(curve.NumKnots(), count + 6);

                double u = 0;
                for (int i = 0; i < count; ++i) {
                    // Each step of the parameter is the distance between neighbours to this power:
                    // the length itself, its square root, or 1. Both 2 and -1 give steps of 1. The
                    // parameters are not scaled to [0, 1], so the curve ends at their sum.
                    const double power = parameterization == 0   ? 1
                                         : parameterization == 1 ? 0.5
                                                                 : 0;
                    if (i > 0) u += std::pow(length(through[i] - through[i - 1]), power);
                    EXPECT_THAT(curve.EvaluatePosition(u), Near(through[i], near));
                }
                EXPECT_NEAR(curve.EndParameter(), u, near);

                // Without a tangent the second derivative is zero at that end. The exception is
                // two points without a start tangent: there the curve starts along the chord, even
                // if an end tangent is given.
                if (count == 2 && !hasStart) {
                    EXPECT_THAT(curve.Derivative(1, 0), Near((through[1] - through[0]) / u, near));
                } else {
                    EXPECT_THAT(curve.Derivative(hasStart ? 1 : 2, 0),
                                Near(hasStart ? start : vec3<T>(), near));
                }
                EXPECT_THAT(curve.Derivative(hasEnd ? 1 : 2, curve.EndParameter()),
                            Near(hasEnd ? end : vec3<T>(), near));
            }
        }
    }
}

TYPED_TEST(NurbsCurveTest, InterpolationSkipsRepeatedPoints) {
    using T = TypeParam;
    const vec3<T> a(1, 1, 1), b(2, 0, 0), c(3, 5, 0);
    for (const int parameterization : {0, 1, 2}) {
        const Nurbs<T> curve({a, a, b, b, b, c, c}, parameterization);
        EXPECT_TRUE(curve.IsEqualTo(Nurbs<T>({a, b, c}, parameterization), {}));

        // Two equal points leave a single one, so there is no length along which the tangents
        // could act. The curve still draws two positions, both at a.
        const Nurbs<T> still({a, a}, parameterization, &b, &c);
        EXPECT_EQ(Tessellated(still).WorldPositions(),
                  (std::vector{vec3<double>(a), vec3<double>(a)}));
        EXPECT_TRUE(IsWellFormed(Tessellated(Nurbs<T>({}, parameterization))));
    }
}

TYPED_TEST(NurbsCurveTest, NumbersThatDoNotFitAreHarmless) {
    using T = TypeParam;
    // Too few knots, equal ones, unsorted ones and values that are not finite. Six knots with five
    // points also have the count of a periodic curve.
    const std::vector<T> knotVectors[] = {{},
                                          {1},
                                          {0, 1},
                                          {2, 2, 2, 2, 2, 2},
                                          {5, 1, 4, 0, 3, 2},
                                          {0, 0, NAN, 1, 1, INFINITY},
                                          UniformKnots<T>(9, 3)};
    for (const int degree : {INT_MIN, -1, 0, 1, 3, 20, 1'000'000'000, INT_MAX}) {
        for (const int count : {INT_MIN, 0, 1, 2, 5}) {
            for (const auto& knots : knotVectors) {
                // The net cannot have a negative size, while the curve is still told the original
                // count.
                const RandomNet<T> net(std::max(count, 0), true);
                const Nurbs<T> curve(degree, count, net.points.data(), std::ssize(knots),
                                     knots.data(), true, net.weights.data(), 1e-6);
                const Nurbs<T> null(degree, count, nullptr, std::ssize(knots), nullptr, true,
                                    nullptr, 0);
                EXPECT_EQ(Tessellated(null).positions, (std::vector{vec3<float>(), vec3<float>()}));
                EXPECT_TRUE(Tessellated(curve, {.detail = 0}).succeeded);
                // Sized for order 4 whatever the degree of the curve, so loading a span must cope
                // with data that does not match.
                EvalDataNurbCrv<T> data(4, 4, curve.IsPeriodic(), true);
                ParamInterval<T> span;
                for (const T t : WildParameters<T>()) {
                    curve.Derivative(3, t);
                    curve.EvalPntInForwardDiffBasis(t);
                    curve.SetCurrentDataLeft(t, data);
                    // The index must leave room for the knot that ends the span, so it is at most
                    // NumKnots() - 2, or 0 if there are too few knots.
                    EXPECT_LE(curve.GetIntervalIndex(degree, t, span),
                              std::max(curve.NumKnots() - 2, 0));
                }
            }
        }
    }
}

TYPED_TEST(NurbsCurveTest, EvaluatingAllocatesOnlyTheFirstTime) {
    using T = TypeParam;
    for (const int degree : {3, 15}) {
        const RandomNet<T> net(40, true);
        const Nurbs<T> curve(degree, net.points, OpenKnots<T>(40, degree), net.weights);
        ListOfPoints3D<T> derivatives(3);
        // The first evaluation may allocate. The list of derivatives has its room already, and the
        // allocator starts counting only after both.
        curve.EvaluatePosition(0);
        const TestAllocator allocator;
        curve.EvaluatePosition(7.5);
        curve.EvaluatePosition(9.5, 3, derivatives);
        curve.EvalPntInForwardDiffBasis(11.5);
        EXPECT_EQ(allocator.Allocations(), 0);
    }
}

TYPED_TEST(NurbsCurveTest, SurvivesEveryAllocationFailure) {
    SweepAllocationFailures([&] {
        Nurbs<TypeParam> curve(this->net.points, 0);
        curve.EvaluatePosition(1);
        curve = FullCircle<TypeParam>(1);
        const RecordedMesh mesh = Tessellated(curve, {.detail = 0});
        // Sampling may fail for want of memory, but a mesh that reports success must be the circle
        // and not a half assigned mixture with the earlier curve.
        EXPECT_TRUE(!mesh.succeeded ||
                    LiesOn(mesh, [](const vec3<double>& p) { return length(p) - 1; }));
    });
}

TYPED_TEST(NurbsCurveTest, NullFromTheAllocatorGivesANeutralCurve) {
    using T = TypeParam;
    // Built before memory is withheld, so the second case fails in the copy and not in building
    // its source.
    const Nurbs<T> circle = FullCircle<T>(1);
    ExpectWholeOrNeutralWithoutMemory([] { return FullCircle<T>(1); }, T(1.5));
    ExpectWholeOrNeutralWithoutMemory([&] { return circle; }, T(1.5));
    ExpectWholeOrNeutralWithoutMemory([&] { return Nurbs<T>(this->net.points, 0); }, T(1.5));
    const auto assigned = [&] {
        Nurbs<T> target = this->cubic;
        target = circle;
        return target;
    };
    ExpectWholeOrNeutralWithoutMemory(assigned, T(1.5));
}

TYPED_TEST(NurbsCurveTest, SpanDataWithoutMemoryEvaluatesToZero) {
    using T = TypeParam;
    TestAllocator allocator;
    allocator.FailFrom(2);
    EvalDataNurbCrv<T> data(3, 4, false, false);
    // Order 0 marks data that did not get its buffers. The calls below must accept it and leave
    // all results at zero.
    EXPECT_EQ(data.Order(), 0);
    data.LoadSpan(4, this->knots.data(), 8, this->net.points.data(), nullptr, 8, 0);
    data.DeBoor(0.5);
    data.BuildForwardDifferences(0.5);
    data.SetForwardStep(0.1);
    EXPECT_EQ(data.ForwardDifferenceResult(), vec3<T>());
    EXPECT_EQ(data.PowerBasisPoint(0.5, nullptr), vec3<T>());
    EXPECT_EQ(data.BasisValue(0, 0.5), 0);
}

}  // namespace
}  // namespace VEK::Objects
