/*
 * Holds Bezier, B-spline, rational and NURBS surfaces against an independent reference: basis
 * functions computed from the definition, with finite differences of them for the derivatives.
 * Most tests run once per scalar type, build a surface from a control net, evaluate it directly
 * and then compare a recorded mesh with those evaluations. Nets and meshes are both stored with v
 * running fastest, the opposite of the round surfaces. Later tests cover overridden hooks,
 * arguments that do not fit together, and failing allocations.
 */
#include <climits>
#include <numbers>

#include "support/MeshChecks.h"
#include "support/SplineReference.h"
#include "support/TestAllocator.h"
#include "vek/surfaces/BezierSurface.h"
#include "vek/surfaces/NurbsSurface.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

template <class T>
struct SplineSurfaceTest : testing::Test {
    // The tests read these through `this->`, because a typed test derives from a base that depends
    // on the type parameter and plain names would not be looked up there.
    static constexpr auto kOpen = BSplineCurve<T>::kOpen;
    static constexpr auto kUniform = BSplineCurve<T>::kUniform;
};
TYPED_TEST_SUITE(SplineSurfaceTest, Precisions);

// The degree and knots of one parameter direction, from which the number of control points and the
// valid range follow.
template <class T>
struct Axis {
    int degree;
    std::vector<T> knots;

    // There is one control point per knot less degree + 1: 9 knots of degree 2 carry 6 points.
    int Count() const { return static_cast<int>(knots.size()) - degree - 1; }
    // Maps 0..1 onto the range where the basis functions sum to one, from knot `degree` to knot
    // `Count()`. For the knots 0, 1, 2, 3, 4.5, 7, 8, 9, 9 of degree 3 that is 3 to 7, so 0.5
    // gives 5.
    T At(T fraction) const { return std::lerp(knots[degree], knots[Count()], fraction); }
};

/// Checks the point and every derivative, and then a partial grid against those.
template <class T>
void ExpectMatchesDefinition(SurfacePatch<T>&& surface, const RandomNet<T>& net, const Axis<T>& u,
                             const Axis<T>& v) {
    // Control point i belongs to basis i / v.Count() along u and i % v.Count() along v. With 5
    // points along v, point 13 has u index 2 and v index 3.
    const auto exact = [&](Exact s, Exact t) {
        return net.Blend([&](int i) {
            return ReferenceBasis(u.knots, i / v.Count(), u.degree, s) *
                   ReferenceBasis(v.knots, i % v.Count(), v.degree, t);
        });
    };
    // Two of the samples lie near opposite corners and one near the middle; none lies on the
    // border itself.
    for (const auto& [a, b] : {std::pair<T, T>(0.07, 0.93), {0.53, 0.41}, {0.97, 0.03}}) {
        const T s = u.At(a), t = v.At(b);
        // Differentiates numerically, first along v and then along u, so partial(1, 1) is the
        // mixed derivative. It uses the reference basis alone and shares nothing with the surface
        // being checked.
        const auto partial = [&](int du, int dv) {
            const auto alongV = [&](Exact x) {
                return FiniteDifference([&](Exact y) { return exact(x, y); }, dv, t);
            };
            return NearDerivative(FiniteDifference(alongV, du, s));
        };
        EXPECT_THAT(surface.EvaluatePosition({s, t}), Near(exact(s, t), kRounding<T>));
        EXPECT_THAT(surface.DU(s, t), partial(1, 0));
        EXPECT_THAT(surface.DV(s, t), partial(0, 1));
        EXPECT_THAT(surface.DUU(s, t), partial(2, 0));
        EXPECT_THAT(surface.DUV(s, t), partial(1, 1));
        EXPECT_THAT(surface.DVV(s, t), partial(0, 2));

        ListOfPoints3D<T> tangents;
        EXPECT_THAT(surface.EvaluatePosition({s, t}, 1, tangents), Near(exact(s, t), kRounding<T>));
        // The list must hold exactly the two tangents, u before v; the assertion guards the
        // indexing below.
        ASSERT_EQ(tangents.Count(), 2);
        EXPECT_THAT(tangents[0], partial(1, 0));
        EXPECT_THAT(tangents[1], partial(0, 1));
    }

    // Interval bounds are fractions of the knot range, not knot values, which is why `At` turns
    // them into parameters below. The surface is changed in place here, so the full range is
    // checked before this step.
    surface.IntervalV().Lower(0.5);
    const RecordedMesh mesh = Tessellated(surface, {.counts = {5, 3}});
    ASSERT_EQ(mesh.normals.size(), 15);
    for (int i = 0; i < 15; ++i) {
        // The first division is between integers. Vertex 7 has u fraction 2 / 4 = 0.5 and v
        // fraction 0.5 + 1 / 4 = 0.75.
        const T s = u.At(i / 3 / T(4)), t = v.At(T(0.5) + i % 3 / T(4));
        EXPECT_THAT(mesh.World(i), Near(surface.Position(s, t), 1e-5));
        EXPECT_THAT(mesh.normals[i], Near(NormalizeVec3(surface.Normal(s, t)), 1e-4));
    }
    // Asking for positions alone must leave out the normals without moving a single vertex, hence
    // the exact comparison.
    const RecordedMesh bare =
        Tessellated(surface, {.counts = {5, 3}, .channels = kPositionChannel});
    EXPECT_EQ(bare.positions, mesh.positions);
    EXPECT_TRUE(bare.normals.empty());
}

/// Of radius and height 1; the arc runs along u from (1, 0) to (0, 1).
template <class T>
NurbsSurface<T> QuarterCylinder(T end = 1) {
    // Each of the three arc points appears at height 0 and then at height 1, because v runs
    // fastest.
    const vec3<T> points[] = {{1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}, {0, 1, 0}, {0, 1, 1}};
    // The middle weight is the cosine of 45 degrees, half the arc's angle. With it the quadratic
    // traces a true circle rather than a parabola.
    const T w = std::sqrt(T(0.5));
    const T weights[] = {1, 1, w, w, 1, 1};
    // `end` stretches the parameter range without changing the shape. The lengths follow from
    // points + degree + 1: 3 + 2 + 1 = 6 along u and 2 + 1 + 1 = 4 along v.
    const T knotsU[] = {0, 0, 0, end, end, end}, knotsV[] = {0, 0, end, end};
    return {2, 1, 3, 2, points, 6, 4, knotsU, knotsV, true, weights, BSplineCurve<T>::kOpen};
}

TYPED_TEST(SplineSurfaceTest, BezierMatchesTheDefinition) {
    using T = TypeParam;
    // A Bezier patch is a B-spline with degree + 1 points per direction and open knots, so the
    // same reference applies with 4 by 3 points.
    const RandomNet<T> net(4 * 3, false);
    ExpectMatchesDefinition<T>(BezierSurface<T>(3, 2, net.points.data()), net,
                               {3, OpenKnots<T>(4, 3)}, {2, OpenKnots<T>(3, 2)});
}

TYPED_TEST(SplineSurfaceTest, LargeBSplineNetsMatchTheDefinition) {
    using T = TypeParam;
    const RandomNet<T> net(40 * 36, false), weighted(40 * 36, true);
    const Axis<T> u{3, OpenKnots<T>(40, 3)}, v{2, OpenKnots<T>(36, 2)};
    ExpectMatchesDefinition<T>(BSplineSurface<T>(3, 2, net.points.data(), 40, 36, this->kOpen), net,
                               u, v);
    // Null weights have to give the same surface as the unweighted net.
    ExpectMatchesDefinition<T>(
        RationalBSplineSurface<T>(3, 2, net.points.data(), nullptr, 40, 36, this->kOpen), net, u,
        v);

    // Here the weight travels in the fourth component, and the coordinates are handed over without
    // being multiplied by it. This case also uses uniform knots and a degree of 1 along v.
    std::vector<vec4<T>> points;
    for (int i = 0; i < 40 * 36; ++i) points.emplace_back(weighted.points[i], weighted.weights[i]);
    ExpectMatchesDefinition<T>(
        RationalBSplineSurface<T>(3, 1, points.data(), 40, 36, this->kUniform), weighted,
        {3, UniformKnots<T>(40, 3)}, {1, UniformKnots<T>(36, 1)});
}

TYPED_TEST(SplineSurfaceTest, NurbsMatchesTheDefinition) {
    using T = TypeParam;
    // Unevenly spaced knots with a double knot at 2 inside u. The v knots are not clamped at their
    // start, so the range along v begins at 3 and not at 0.
    const Axis<T> u{2, {-1, -1, -1, 0.5, 2, 2, 5, 5, 5}}, v{3, {0, 1, 2, 3, 4.5, 7, 8, 9, 9}};
    const RandomNet<T> weighted(6 * 5, true);
    for (const bool rational : {false, true}) {
        const RandomNet<T> net(6 * 5, rational);
        // The weights are passed in both passes, but in the non-rational pass the expected net has
        // none, so the surface has to ignore them.
        ExpectMatchesDefinition<T>(
            NurbsSurface<T>(2, 3, 6, 5, net.points.data(), 9, 9, u.knots.data(), v.knots.data(),
                            rational, weighted.weights.data(), this->kOpen),
            net, u, v);
    }
}

TYPED_TEST(SplineSurfaceTest, QuarterCylinderHasTrueNormalsUpToItsEdges) {
    using T = TypeParam;
    // At the middle of the arc the weight sum is (1 + w) / 2, about 0.854, and its derivative is
    // zero. The x component of the derivative is then -1 / 0.854 = -1.172, which is 2 * sqrt(2) -
    // 4.
    const double speed = 4 - 2 * std::numbers::sqrt2;
    EXPECT_THAT(QuarterCylinder<T>().DU(0.5, 0.5), Near(vec3<double>(-speed, speed, 0), 1e-6));
    // A range of 1e-6 makes the u and v derivatives about a million times longer, yet the normals
    // must remain of unit length and the shape the same.
    for (const T end : {1.0, 0.7, 1e-6}) {
        const RecordedMesh mesh = Tessellated(QuarterCylinder(end), {.counts = {40, 4}});
        ASSERT_EQ(mesh.normals.size(), 160);
        for (int i = 0; i < 160; ++i) {
            // On a cylinder of radius 1 about the z axis the normal is the position with z
            // removed.
            EXPECT_THAT(mesh.normals[i], Near(mesh.World(i) * vec3<double>(1, 1, 0), 1e-5));
        }
        EXPECT_TRUE(HasUnitNormals(mesh));
        // The offset is the middle of the box, which reaches from 0 to 1 in each direction. The
        // area is a quarter of 2 pi; flat facets fall only slightly short of it.
        EXPECT_EQ(mesh.offset, vec3<double>(0.5, 0.5, 0.5));
        EXPECT_NEAR(Area(mesh), std::numbers::pi / 2, 1e-3);
    }
}

TYPED_TEST(SplineSurfaceTest, CollapsedEdgeHasAZeroNormalRatherThanNoise) {
    using T = TypeParam;
    RandomNet<T> net(16, false);
    // Points 0, 4, 8 and 12 form the edge v = 0 of the 4 by 4 net. Once they coincide, the u
    // tangent vanishes there and the cross product has no direction. The comparison is exact,
    // because normalizing a rounding residue would give an arbitrary unit vector instead of zero.
    for (const int i : {4, 8, 12}) net.points[i] = net.points[0];
    const RecordedMesh mesh =
        Tessellated(BezierSurface<T>(3, 3, net.points.data()), {.counts = {8, 2}});
    for (int row = 0; row < 8; ++row) EXPECT_EQ(mesh.normals.at(2 * row), vec3<float>());
}

TYPED_TEST(SplineSurfaceTest, BezierIsDrawnWithAnOverriddenNormal) {
    using T = TypeParam;
    // The replacement normal is deliberately not of unit length. At the corner (1, 1) it is (3, 4,
    // 0), which has to be drawn as (0.6, 0.8, 0); at (0, 0) it is zero and stays zero. Positions
    // and indices must not notice the override.
    struct Shaded : BezierSurface<T> {
        using BezierSurface<T>::BezierSurface;
        vec3<T> Normal(T u, T v) const override { return {3 * u, 4 * v, 0}; }
    };
    const RandomNet<T> net(6, false);
    const RecordedMesh mesh = Tessellated(Shaded(2, 1, net.points.data()), {.counts = {2, 2}});
    const RecordedMesh plain =
        Tessellated(BezierSurface<T>(2, 1, net.points.data()), {.counts = {2, 2}});
    const std::vector<vec3<double>> normals{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0.6, 0.8, 0}};
    EXPECT_THAT(mesh.normals, testing::Pointwise(Near(1e-6), normals));
    EXPECT_THAT(mesh.positions, testing::Pointwise(Near(1e-6), plain.positions));
    EXPECT_EQ(mesh.indices, plain.indices);
}

TYPED_TEST(SplineSurfaceTest, TrianglesInEveryModeCarryOnFromTheBuilder) {
    // A patch without control points still writes its 4 vertices, so the indices of the next
    // surface begin at 4.
    const BezierSurface<TypeParam> bezier(1, 1, nullptr);
    const NurbsSurface<TypeParam> nurbs = QuarterCylinder<TypeParam>();
    for (const ETessellateMode mode : {kFilled, kWireframe, kWireGrid}) {
        Recorder out;
        TessellateInto(out, bezier, {.counts = {2, 2}, .mode = mode});
        // Right-handed output swaps the last two corners of each triangle: 0, 3, 2 in the first
        // surface corresponds to 4, 7, 8 in the second. Both recordings share one builder, and the
        // wire modes are expected to write triangles too.
        TessellateInto(out, nurbs, {.counts = {2, 3}, .mode = mode, .leftHanded = false});
        EXPECT_THAT(out.mesh.indices,
                    ElementsAre(0, 3, 2, 0, 1, 3, 4, 7, 8, 4, 8, 5, 5, 8, 9, 5, 9, 6));
        const APrimitiveContext ctx = Request{.mode = mode}.Context();
        EXPECT_EQ(out.mesh.type, kTriangles);
        EXPECT_EQ(bezier.PrimitiveType(&ctx), kTriangles);
        EXPECT_EQ(nurbs.PrimitiveType(&ctx), kTriangles);
    }
    // A single row gives vertices but no cells. A negative count gives an empty mesh, whereas a
    // grid too large to count makes the call fail.
    EXPECT_EQ(Tessellated(nurbs, {.counts = {1, 3}}).positions.size(), 3);
    EXPECT_TRUE(Tessellated(nurbs, {.counts = {-1, INT_MAX}}).positions.empty());
    EXPECT_FALSE(Tessellated(nurbs, {.counts = {INT_MAX, INT_MAX}}).succeeded);
}

TYPED_TEST(SplineSurfaceTest, DerivativeListsAndBezierExtrapolation) {
    using V = vec3<TypeParam>;
    const V points[] = {{0, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, {0.5, 1, 1}, {1, 0, 1}, {1, 1, 3}};
    const BezierSurface<TypeParam> patch(2, 1, points);  // z = u^2 + 2uv
    ListOfPoints3D<TypeParam> list;
    // Parameters outside 0..1 extend the polynomial: z = 4 + 2 * 2 * (-3) = -8. The derivatives
    // come in the order u, v, uu, vv, uv, with the mixed one last, so the zero vector is the
    // second derivative along v.
    EXPECT_EQ(patch.EvaluatePosition({2, -3}, 2, list), V(2, -3, -8));
    EXPECT_EQ(std::vector(list.begin(), list.end()),
              (std::vector{V(1, 0, -2), V(0, 1, 4), V(0, 0, 2), V(), V(0, 0, 2)}));

    // The same patch as a B-spline replaces the five earlier entries and stops at the two
    // tangents, although order 2 is asked for.
    BSplineSurface<TypeParam>(2, 1, points, 3, 2, this->kOpen).EvaluatePosition({1, 1}, 2, list);
    EXPECT_EQ(std::vector(list.begin(), list.end()), (std::vector{V(1, 0, 4), V(0, 1, 2)}));
}

TYPED_TEST(SplineSurfaceTest, EvaluatePositionTakesTheTangentsOfADerivedClass) {
    using T = TypeParam;
    const RandomNet<T> net(4 * 5, false);
    struct Tilted : BSplineSurface<T> {
        using BSplineSurface<T>::BSplineSurface;
        // The list has to take its v tangent from this override, so the evaluation must go through
        // the virtual method; the u tangent still comes from the base class.
        vec3<T> DV(T, T) const override { return {1, 2, 3}; }
    };
    const Tilted surface(2, 3, net.points.data(), 4, 5, this->kOpen);
    ListOfPoints3D<T> tangents;
    EXPECT_EQ(surface.EvaluatePosition({1.5, 0.5}, 1, tangents), surface.Position(1.5, 0.5));
    ASSERT_EQ(tangents.Count(), 2);
    EXPECT_EQ(tangents[0], surface.DU(1.5, 0.5));
    EXPECT_EQ(tangents[1], vec3<T>(1, 2, 3));
}

TYPED_TEST(SplineSurfaceTest, KnotsAndWeightSums) {
    using T = TypeParam;
    struct Probe : RationalBSplineSurface<T> {
        using RationalBSplineSurface<T>::SumRationalBasis;
    } probe;
    // The array is filled from index 1 on, so the first 9 has to survive. Five points of order 3
    // need 5 + 3 = 8 knots, which fill the rest.
    std::vector<T> x(9, 9);
    probe.Knot(5, 3, x.data());
    EXPECT_THAT(x, ElementsAre(9, 0, 0, 0, 1, 2, 3, 3, 3));

    // The basis arrays also start at index 1, while the weights start at 0. The sum is 1 + 200 +
    // 30 + 4000 = 4231. The NaN weights meet a basis value of 0, and since 0 * NaN is NaN, such
    // terms have to be skipped and not multiplied.
    const T weights[] = {1, 2, NAN, 3, 4, NAN}, u[] = {9, 1, 10}, v[] = {9, 1, 100, 0};
    EXPECT_EQ(probe.SumRationalBasis(weights, u, v, 2, 3), 4231);
}

/// Doubles every weight sum, which halves the surface about the origin. Counts its calls.
template <class T, class Surface>
struct Halved : Surface {
    using Surface::Surface;

    T SumRationalBasis(const T* weights, const T* basisU, const T* basisV, int countU,
                       int countV) const override {
        ++calls;
        return 2 * Surface::SumRationalBasis(weights, basisU, basisV, countU, countV);
    }

    // Mutable because the counting method is const. It is not reset, so the totals expected
    // further down add up.
    mutable int calls = 0;
};

TYPED_TEST(SplineSurfaceTest, AHostsWeightSumDividesEveryPosition) {
    using T = TypeParam;
    using V = vec3<T>;
    const V points[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};  // (u, v, uv)
    const vec4<T> weighted[] = {{0, 0, 0, 3}, {0, 1, 0, 3}, {1, 0, 0, 3}, {1, 1, 1, 3}};
    // Equal weights of 3 cancel out, so any change in the result comes from the doubled sum alone.
    const T weights[] = {3, 3, 3, 3}, knots[] = {0, 0, 1, 1};
    const auto nurbs = [&](bool rational) {
        return Halved<T, NurbsSurface<T>>(1, 1, 2, 2, points, 4, 4, knots, knots, rational, weights,
                                          this->kOpen);
    };
    // The weight sum divides positions alone: derivatives and normals keep to the net.
    const auto expectDividedBy = [](const auto& surface, T divisor, int callsPerVertex) {
        // Dividing by 2 halves the position. For a divisor of 1 the surface is the plain (u, v,
        // uv).
        const auto point = [divisor](T u, T v) { return V(u, v, u * v) / divisor; };
        ListOfPoints3D<T> derivatives;
        EXPECT_THAT(surface.Position(0.25, 0.5), Near(point(0.25, 0.5), kRounding<T>));
        EXPECT_THAT(surface.EvaluatePosition({0.75, 0.5}), Near(point(0.75, 0.5), kRounding<T>));
        EXPECT_THAT(surface.EvaluatePosition({0.5, 0.25}, 1, derivatives),
                    Near(point(0.5, 0.25), kRounding<T>));
        EXPECT_THAT(
            std::vector(derivatives.begin(), derivatives.end()),
            testing::Pointwise(Near(kRounding<T>), std::vector{V(1, 0, 0.25), V(0, 1, 0.5)}));
        // One weight sum per evaluated position, and none for the derivatives. The 9 vertices of
        // the mesh below bring the total from 3 to 12.
        EXPECT_EQ(surface.calls, 3 * callsPerVertex);

        const RecordedMesh mesh = Tessellated(surface, {.counts = {3, 3}});
        EXPECT_EQ(surface.calls, 12 * callsPerVertex);
        ASSERT_EQ(mesh.normals.size(), 9);
        for (int i = 0; i < 9; ++i) {
            const T u = i / 3 / T(2), v = i % 3 / T(2);
            EXPECT_THAT(mesh.World(i), Near(point(u, v), 1e-6));
            // The normal of z = uv is (-v, -u, 1), taken from the undivided surface.
            EXPECT_THAT(mesh.normals[i], Near(NormalizeVec3(vec3<double>(-v, -u, 1)), 1e-6));
        }
    };
    {
        SCOPED_TRACE("rational");
        expectDividedBy(Halved<T, RationalBSplineSurface<T>>(1, 1, weighted, 2, 2, this->kOpen), 2,
                        1);
    }
    {
        SCOPED_TRACE("rational NURBS");
        expectDividedBy(nurbs(true), 2, 1);
    }
    {
        SCOPED_TRACE("polynomial NURBS");
        // Without the rational flag the sum must not be asked for at all, hence no calls and a
        // divisor of 1.
        expectDividedBy(nurbs(false), 1, 0);
    }
}

TYPED_TEST(SplineSurfaceTest, NumbersThatDoNotFitAreHarmless) {
    using T = TypeParam;
    const RandomNet<T> net(12, false);
    const T zeros[12] = {}, unsorted[] = {3, 0, 2, 1, 9, 4, 4, 0, 7, 8};
    EXPECT_TRUE(IsWellFormed(Tessellated(NurbsSurface<T>())));
    for (const int degree : {INT_MIN, -1, 0, 2, 9, INT_MAX}) {
        EXPECT_TRUE(
            IsWellFormed(Tessellated(BezierSurface<T>(degree, 2, nullptr), {.counts = {3, 3}})));
        for (const int count : {-4, 0, 1, 4, INT_MAX}) {
            // Along v, 3 points of degree 1 would need 5 knots. None of -1, 3 and 10 is that, so
            // the arguments disagree in every round, whatever the degree and count along u.
            for (const int knots : {-1, 3, 10}) {
                // The second pass leaves out the v knots and makes the surface rational with all
                // weights zero, so its weight sum would be zero as a divisor.
                for (const bool weightless : {false, true}) {
                    const NurbsSurface<T> surface(degree, 1, count, 3, net.points.data(), knots,
                                                  knots, unsorted, weightless ? nullptr : unsorted,
                                                  weightless, zeros, this->kOpen);
                    EXPECT_TRUE(IsWellFormed(Tessellated(surface, {.counts = {4, 4}})));
                    for (const T t : WildParameters<T>())
                        EXPECT_TRUE(std::isfinite(length(surface.DUV(t, t))));
                }
            }
        }
    }
}

TYPED_TEST(SplineSurfaceTest, EvaluatingAllocatesNothingUpToDegree15) {
    const BezierSurface<TypeParam> patch(15, 15, nullptr);
    // Created after the patch, so that storage taken by the constructor stays out of the count.
    // Degree 15 means 16 basis values per direction.
    const TestAllocator allocator;
    patch.DUU(0.5, 0.5);
    patch.DUV(0.5, 0.5);
    EXPECT_EQ(allocator.Allocations(), 0);
}

TYPED_TEST(SplineSurfaceTest, CopiesOutliveTheirSourceAndEveryAllocationFailure) {
    SweepAllocationFailures([] {
        NurbsSurface<TypeParam> copy;
        // The source is a temporary that is gone after this statement, so the copy must not rely
        // on its arrays. When an allocation fails, an empty mesh is accepted, but points off the
        // cylinder are not.
        copy = QuarterCylinder<TypeParam>();
        const RecordedMesh mesh = Tessellated(copy, {.counts = {2, 50}});
        const auto distance = [](const vec3<double>& p) { return std::hypot(p.x, p.y) - 1; };
        EXPECT_TRUE(mesh.positions.empty() || LiesOn(mesh, distance));
    });
}

TYPED_TEST(SplineSurfaceTest, NullFromTheAllocatorGivesANeutralSurface) {
    using T = TypeParam;
    const vec2<T> uv(0.25, 0.5);
    const RandomNet<T> net(4, false);
    const vec4<T> weighted[] = {{0, 0, 1, 1}, {0, 1, 0, 2}, {1, 0, 0, 3}, {1, 1, 1, 4}};
    const NurbsSurface<T> cylinder = QuarterCylinder<T>();
    // Each surface is made inside a lambda, so that its construction or copying happens under the
    // helper's control. The cylinder is built beforehand, which leaves only the copying to the
    // second case.
    ExpectWholeOrNeutralWithoutMemory([] { return QuarterCylinder<T>(); }, uv);
    ExpectWholeOrNeutralWithoutMemory([&] { return cylinder; }, uv);
    ExpectWholeOrNeutralWithoutMemory([&] { return BezierSurface<T>(1, 1, net.points.data()); },
                                      uv);
    ExpectWholeOrNeutralWithoutMemory(
        [&] { return RationalBSplineSurface<T>(1, 1, weighted, 2, 2, this->kOpen); }, uv);
}

}  // namespace
}  // namespace VEK::Objects
