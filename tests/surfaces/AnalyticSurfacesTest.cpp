/*
 * Holds sampled meshes of spheres, disks, bounded planes and tori against closed formulas for
 * distance and area, and puts these shapes and XPlane through extreme input. Specimens pairs four
 * shapes with their formulas for the checks that need an equation, while ShapesOf builds five
 * shapes from a single number for the checks on sizes, counts, index bases and failing memory. The
 * typed tests run once per precision of the suite and read back the recorded vertices and indices.
 * Each test builds its own shapes, so an interval changed in one does not reach another.
 */
#include <climits>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "support/MeshChecks.h"
#include "support/TestAllocator.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/strings/Intern.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/Disk.h"
#include "vek/surfaces/Sphere.h"
#include "vek/surfaces/Torus.h"
#include "vek/surfaces/XPlane.h"

// What holds for every surface that has an equation.

namespace VEK::Objects {
namespace {

using namespace Testing;
using std::numbers::pi;
using testing::Pointwise;
using Point = vec3<double>;

// A unit vector without a zero component, since 4 + 9 + 36 = 49, so swapped or dropped coordinates
// show up in the results. kAcross is a unit vector as well and perpendicular to it: 6 - 18 + 12 =
// 0.
constexpr Point kAxis(2 / 7.0, 3 / 7.0, 6 / 7.0);
constexpr Point kAcross(3 / 7.0, -6 / 7.0, 2 / 7.0);
// Comes to (6, 2, -3) / 7 and completes a right-handed frame. kAcross cross kAlong gives kAxis
// back, so the bounded plane built from them has axes that already agree with its normal.
constexpr Point kAlong = cross(kAxis, kAcross);

// A shape with the answers expected of it. The distance works in double for both precisions, so
// that the check adds little rounding of its own to a float mesh.
template <class T>
struct Specimen {
    std::wstring name;
    AutoPtr<Surface<T>> shape;
    AutoPtr<Surface<T>> prototype;                 ///< none for a class that is not instanced
    std::function<double(const Point&)> distance;  ///< signed, of a point relative to the centre
    double area;
};

// The areas follow from the sizes: 4 pi r r with r = 2 is 16 pi for the sphere, pi r r is 4 pi for
// the disk, 2 times 3 is 6 for the rectangle, and 4 pi pi R r with R = 3 and r = 1 is 12 pi pi for
// the torus.
template <class T>
std::vector<Specimen<T>> Specimens(const vec3<T>& center = {1, -2, 3}) {
    const vec3<T> axis(kAxis);
    const auto toPlane = [](const Point& p) { return dot(p, kAxis); };
    const auto toSphere = [](const Point& p) { return length(p) - 2; };
    // The cross product with a unit axis is as long as the point's distance from that axis. Less
    // 3, and combined with the height, it gives the distance to the circle inside the tube, from
    // which the tube's radius 1 comes off. A point 4 from the axis at height 0 gives hypot(1, 0) -
    // 1 = 0.
    const auto toTorus = [](const Point& p) {
        return std::hypot(length(cross(p, kAxis)) - 3, dot(p, kAxis)) - 1;
    };
    const vec3<T> u(2 * kAcross), v(3 * kAlong);
    return {
        {L"Sphere", New<Sphere<T>>(center, 2), New<Sphere<T>>(), toSphere, 16 * pi},
        {L"Disk", New<Disk<T>>(center, 2, axis), New<Disk<T>>(vec3<T>(), 1, vec3<T>(0, 0, 1)),
         toPlane, 4 * pi},
        {L"BoundedPlane", New<BoundedPlane<T>>(center, u, v, axis), New<BoundedPlane<T>>(), toPlane,
         6},
        {L"Torus", New<Torus<T>>(center, 3, 1, axis), nullptr, toTorus, 12 * pi * pi},
    };
}

/// One of each class, with every length and coordinate made of `x`.
template <class T>
std::vector<AutoPtr<Surface<T>>> ShapesOf(T x) {
    // p and q stay perpendicular for finite x, as x * x - x * x = 0. The bounded plane takes them
    // as axes with a zero normal and so has to derive its normal from them.
    const vec3<T> p(x, -x, x), q(x, x, 0), up(0, 0, 1);
    const AutoPtr plane = New<XPlane<T>>(vec3<T>(kAxis), x);
    // The box is made of x too, so an extreme value reaches the plane's extent as well as its
    // offset.
    plane->SetWorldBox(SBox3(0, 0, 0, x, x, x));
    return {New<Sphere<T>>(p, x), New<Disk<T>>(p, x, up), New<Torus<T>>(p, x, x, up),
            New<BoundedPlane<T>>(p, p, q, vec3<T>()), plane};
}

template <class T>
class AnalyticSurfaces : public testing::Test {};
TYPED_TEST_SUITE(AnalyticSurfaces, Precisions);

TYPED_TEST(AnalyticSurfaces, MeshLiesOnTheEquationAndHasItsArea) {
    for (const auto& specimen : Specimens<TypeParam>()) {
        SCOPED_TRACE(testing::PrintToString(specimen.name));
        const auto distance = [&](const Point& p) {
            return specimen.distance(p - Point(1, -2, 3));
        };
        // The offset is not the centre, so a mesh that ignored the request and stayed relative to
        // its centre would miss the equation.
        const RecordedMesh mesh =
            Tessellated(*specimen.shape, {.counts = {300, 200}, .offset = Point(5, 5, 5)});
        EXPECT_TRUE(mesh.succeeded);
        EXPECT_EQ(mesh.positions.size(), 300u * 200);
        EXPECT_TRUE(IsWellFormed(mesh));
        EXPECT_TRUE(LiesOn(mesh, distance, 1e-5));
        EXPECT_TRUE(LiesInBox(mesh, specimen.shape->BoundingBox()));
        // Flat triangles cut the corners of a curved surface, hence a ratio with some slack: a
        // circle of 199 chords lacks about 1.7e-4 of its area, well within 1e-3.
        EXPECT_NEAR(Area(mesh) / specimen.area, 1, 1e-3);
        EXPECT_NEAR(distance(Point(specimen.shape->EvaluatePosition({0.3f, 0.7f}))), 0, 1e-5);
    }
}

TYPED_TEST(AnalyticSurfaces, NormalsPointOutwardsAndWindingFollowsHandedness) {
    for (const auto& specimen : Specimens<TypeParam>()) {
        SCOPED_TRACE(testing::PrintToString(specimen.name));
        const RecordedMesh mesh = Tessellated(*specimen.shape, {.counts = {12, 9}});
        ASSERT_TRUE(HasUnitNormals(mesh));
        // One unit along an outward unit normal raises the signed distance from 0 to 1, whereas an
        // inward one would give -1. The centre is not subtracted here, because without an offset
        // in the request the positions are expected relative to it.
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            EXPECT_NEAR(specimen.distance(Point(mesh.positions[i] + mesh.normals[i])), 1, 1e-5);
        }
        EXPECT_TRUE(Winds(mesh, Winding::kClockwise));
        EXPECT_TRUE(Winds(Tessellated(*specimen.shape, {.counts = {12, 9}, .leftHanded = false}),
                          Winding::kCounterClockwise));
        EXPECT_TRUE(Tessellated(*specimen.shape, {.channels = kPositionChannel}).normals.empty());
    }
}

TYPED_TEST(AnalyticSurfaces, KeepTheirPrecisionFarFromTheOrigin) {
    // A float near 1e7 moves in steps of 1 and loses the 0.3. The distance below therefore
    // subtracts this rounded centre, the one the shape really has, and not the literal.
    const vec3<TypeParam> far(Point(1e7 + 0.3, -1e7 - 0.3, 1e7 + 0.3));
    for (const auto& specimen : Specimens(far)) {
        SCOPED_TRACE(testing::PrintToString(specimen.name));
        const auto distance = [&](const Point& p) { return specimen.distance(p - Point(far)); };
        const RecordedMesh mesh = Tessellated(*specimen.shape);
        EXPECT_TRUE(LiesOn(mesh, distance, 1e-5));
        // Box and evaluated position are absolute coordinates, which in float could be off by
        // about half a unit here. The mesh is relative to its offset and keeps 1e-5 in both
        // precisions.
        if constexpr (std::same_as<TypeParam, double>) {
            EXPECT_TRUE(LiesInBox(mesh, specimen.shape->BoundingBox()));
            EXPECT_NEAR(distance(specimen.shape->EvaluatePosition({0.3, 0.7})), 0, 1e-7);
        }
    }
}

TYPED_TEST(AnalyticSurfaces, PrototypeUnderTheModelMatrixLandsOnTheShape) {
    const Request request{.counts = {9, 5}, .offset = Point(4, 5, 6)};
    for (const auto& specimen : Specimens<TypeParam>()) {
        SCOPED_TRACE(testing::PrintToString(specimen.name));
        EXPECT_EQ(specimen.shape->Name(),
                  specimen.prototype ? specimen.shape->ClassName() : nullptr);
        if (specimen.prototype) {
            const RecordedMesh own = Tessellated(*specimen.shape, request);
            const RecordedMesh instanced = Instanced(*specimen.shape, *specimen.prototype, request);
            EXPECT_THAT(instanced.positions, Pointwise(Near(1e-5), own.positions));
            EXPECT_THAT(instanced.normals, Pointwise(Near(1e-5), own.normals));
        }
        // A prototype of the wrong kind must be drawn as it stands, without the shape's matrix.
        // Even the torus specimen has to leave this one alone, so the match is exact.
        const Torus<TypeParam> stranger({}, 3, 1);
        EXPECT_THAT(Instanced(*specimen.shape, stranger, request).positions,
                    Pointwise(Near(0), Tessellated(stranger, {.counts = {9, 5}}).positions));
    }
}

TYPED_TEST(AnalyticSurfaces, AnswerForTheirClassName) {
    const std::wstring suffix = std::same_as<TypeParam, float> ? L"<float>" : L"<double>";
    for (const auto& specimen : Specimens<TypeParam>()) {
        // Interning gives equal text the same pointer, which is why the names below are compared
        // by address.
        UString* const name = Intern((specimen.name + suffix).c_str());
        EXPECT_EQ(specimen.shape->ClassName(), name);
        EXPECT_EQ(specimen.shape->GetInterface(name), specimen.shape.Get());
    }
    EXPECT_EQ(XPlane<TypeParam>::InterfaceID(), Intern((L"XPlane" + suffix).c_str()));
}

TYPED_TEST(AnalyticSurfaces, ShareABuilderAndWriteTheTypeTheyAnnounce) {
    for (const auto& shape : ShapesOf<TypeParam>(2)) {
        for (const ETessellateMode mode : {kFilled, kWireframe, kWireGrid}) {
            const Request request{.counts = {4, 3}, .mode = mode};
            Recorder out;
            TessellateInto(out, *shape, request);
            std::vector<unsigned> expected = out.mesh.indices;
            // The second pass appends to the same recorder, so its indices must start after the 4
            // * 3 = 12 vertices of the first: index 5 comes back as 17.
            for (const unsigned index : out.mesh.indices) expected.push_back(index + 12);
            TessellateInto(out, *shape, request);
            EXPECT_EQ(out.mesh.indices, expected);
            const APrimitiveContext ctx = request.Context();
            EXPECT_EQ(out.mesh.type, shape->PrimitiveType(&ctx));
        }
    }
}

TYPED_TEST(AnalyticSurfaces, SurviveAnySizeAndCount) {
    using Limits = std::numeric_limits<TypeParam>;
    // Squaring 1e30 or the largest value overflows a float, and squaring the smallest normal value
    // underflows to zero, so lengths worked out naively would turn into infinity or 0.
    for (const TypeParam x : {TypeParam(0), TypeParam(-1), Limits::min(), TypeParam(1e30),
                              Limits::max(), Limits::infinity(), Limits::quiet_NaN()}) {
        for (const auto& shape : ShapesOf(x)) {
            SCOPED_TRACE(testing::Message() << typeid(*shape).name() << " of " << x);
            for (const int count : {INT_MIN, 0, 1, 2, 5}) {
                const RecordedMesh mesh = Tessellated(*shape, {.counts = {count, 5}});
                EXPECT_TRUE(IndicesNameVertices(mesh));
                // Coordinates built from infinity or NaN may be NaN themselves; the indices still
                // have to stay within the vertices.
                if (!std::isfinite(x)) continue;
                EXPECT_TRUE(HasNoNaN(mesh));
            }
            // The product of the two counts does not fit an int. The call must report failure and
            // leave no vertices behind.
            const RecordedMesh tooLarge = Tessellated(*shape, {.counts = {INT_MAX, INT_MAX}});
            EXPECT_FALSE(tooLarge.succeeded);
            EXPECT_TRUE(tooLarge.positions.empty());
        }
    }
}

TYPED_TEST(AnalyticSurfaces, SurviveAnyInterval) {
    using Limits = std::numeric_limits<TypeParam>;
    const ParamInterval<TypeParam> intervals[] = {{1, 0},
                                                  {0.5, 0.5},
                                                  {-Limits::max(), Limits::max()},
                                                  {0, Limits::infinity()},
                                                  {Limits::quiet_NaN(), 1}};
    // Centred on the origin, so the distances need no shift.
    for (const auto& [name, shape, prototype, distance, area] : Specimens<TypeParam>({})) {
        for (const auto& interval : intervals) {
            SCOPED_TRACE(testing::PrintToString(std::pair(name, interval.LowerUpper())));
            shape->IntervalU() = shape->IntervalV() = interval;
            const RecordedMesh mesh = Tessellated(*shape, {.counts = {5, 4}});
            EXPECT_EQ(mesh.positions.size(), 20u);
            EXPECT_TRUE(IndicesNameVertices(mesh));
            // The sum is infinite or NaN for the last two intervals. For the third, -max + max is
            // 0, so that one still has to come out without NaN.
            if (!std::isfinite(interval.Lower() + interval.Upper())) continue;
            EXPECT_TRUE(HasNoNaN(mesh));
            // Skips the huge interval, leaving the reversed and the empty one to be held against
            // the equation.
            if (interval.Upper() > 1) continue;
            EXPECT_TRUE(LiesOn(mesh, distance));
        }
    }
}

TYPED_TEST(AnalyticSurfaces, SurviveZeroAxes) {
    using T = TypeParam;
    const vec3<T> center(1, 2, 3), zero;
    // With a zero axis there is no direction to build a frame from, yet the mesh must still be
    // well formed.
    XPlane<T> plane(zero, center);
    plane.SetWorldBox(SBox3(0, 0, 0, 1, 1, 1));
    EXPECT_TRUE(IsWellFormed(Tessellated(plane)));
    EXPECT_TRUE(IsWellFormed(Tessellated(Disk<T>(center, 2, zero))));
    EXPECT_TRUE(IsWellFormed(Tessellated(Torus<T>(center, 3, 1, zero))));
    EXPECT_TRUE(IsWellFormed(Tessellated(BoundedPlane<T>(center, zero, zero, zero))));
}

TEST(AnalyticSurfacesMemory, AnyAllocationMayFail) {
    for (const auto& shape : ShapesOf(2.0)) {
        SweepAllocationFailures([&] {
            Recorder out;
            // Sampling is all or nothing: the full 300 * 3 = 900 vertices when it reports success,
            // and none when it does not.
            const bool drawn = shape->GetSamplePoints(&out.vb, &out.ib, 300, 3, {}, true);
            EXPECT_EQ(out.mesh.positions.size(), drawn ? 900u : 0u);
            ListOfCurves<double> curves;
            // The outcome is left open, since a failed allocation may cut the list short; the call
            // just has to return.
            shape->GetSampleCurves(curves, 2);
        });
    }
}

}  // namespace
}  // namespace VEK::Objects
