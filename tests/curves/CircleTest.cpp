/*
 * Pins down how a circle stores, draws and evaluates its geometry, once for each type in
 * Precisions. The tests build circles from a centre, radius and normal or from three points, then
 * either draw them with Tessellated and compare the recorded vertices, or call them directly.
 * Drawn positions are relative to an offset, which is the centre unless the request gives another,
 * whereas EvaluatePosition and ClosestPointTo answer in absolute coordinates.
 * ComputeRotationMatrix supplies the axes that evaluation is measured against.
 */
#include "vek/curves/Circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "support/MeshChecks.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::Pointwise;
using V = vec3<double>;

template <class T>
class Circles : public testing::Test {};
TYPED_TEST_SUITE(Circles, Precisions);

TYPED_TEST(Circles, KeepAPositiveRadiusAndAUnitNormal) {
    Circle<TypeParam> circle({1, 2, 3}, -2, {0, 0, 5});
    // This vector is only about 1.4e-6 long, too short to give a direction, so the setter must
    // keep the normal from the constructor.
    circle.Norm({1e-6f, 0, -1e-6f});
    EXPECT_EQ(circle.Radius(), 2);
    EXPECT_THAT(circle.Norm(), Near(V(0, 0, 1), 1e-7));
    EXPECT_EQ(circle.Name(), circle.ClassName());

    // Without a usable normal the centre is still stored, but Name() stays null; three points on
    // one line have the same effect.
    const Circle<TypeParam> withoutNormal({1, 2, 3}, 2, {});
    EXPECT_EQ(V(withoutNormal.Center()), V(1, 2, 3));
    EXPECT_EQ(withoutNormal.Name(), nullptr);
    EXPECT_EQ(Circle<TypeParam>({0, 0, 0}, {1, 1, 1}, {2, 2, 2}).Name(), nullptr);
}

TYPED_TEST(Circles, ThreeOfTheirPointsGiveThemBack) {
    RandomSource<TypeParam> random;
    for (int i = 0; i < 50; ++i) {
        const Circle<TypeParam> circle(random.Point(), random.Number(1, 5), random.Direction());
        // The parameters stand for 45, 90 and 270 degrees. Their order follows the turn, so the
        // normal must come back with its sign, not just its axis.
        const Circle<TypeParam> through(circle.EvaluatePosition(0.125),
                                        circle.EvaluatePosition(0.25),
                                        circle.EvaluatePosition(0.75));
        EXPECT_THAT(through.Center(), Near(circle.Center(), 1e-4));
        EXPECT_THAT(through.Norm(), Near(circle.Norm(), 1e-4));
        EXPECT_NEAR(through.Radius(), circle.Radius(), 1e-4);
    }
}

TYPED_TEST(Circles, DrawTheirIntervalCounterClockwise) {
    Circle<TypeParam> circle({1, 2, 3}, 2, {1, 0, 0});
    // The interval now runs from 0.25 to 1, so four points fall on 0.25, 0.5, 0.75 and 1. For this
    // normal the drawn turn starts on +y, which puts 0.25 on +z; EvaluatePosition(0) lies on -z
    // instead.
    circle.Interval().Lower(0.25);
    const RecordedMesh mesh = Tessellated(circle, {.counts = {4}});
    const std::vector<V> expected = {{0, 0, 2}, {0, -2, 0}, {0, 0, -2}, {0, 2, 0}};
    EXPECT_THAT(mesh.positions, Pointwise(Near(1e-6), expected));
    EXPECT_EQ(mesh.type, kLineStrip);
    EXPECT_THAT(Tessellated(circle, {.counts = {1}}).positions,
                Pointwise(Near(1e-6), {expected[0]}));
    EXPECT_FALSE(Tessellated(circle, {.counts = {0}}).succeeded);
}

TYPED_TEST(Circles, AFullTurnClosesExactlyAndNowhereElse) {
    for (const TypeParam radius : {2e-6, 1.0, 10.0, 12345.0}) {
        const Circle<TypeParam> circle({100, 200, 300}, radius, {1, 2, 3});
        for (int count = 2; count < 300; ++count) {
            const auto points = Tessellated(circle, {.counts = {count}}).positions;
            ASSERT_EQ(points.back(), points.front()) << radius << ", " << count;
            // Exactly two vertices may equal the first: itself and the last. With a count of 2
            // those are the whole drawing.
            ASSERT_EQ(std::ranges::count_if(points, [&](auto p) { return all(p == points[0]); }), 2)
                << radius << ", " << count;
        }
    }
}

TYPED_TEST(Circles, ANegligibleRadiusGivesTheCenter) {
    const Circle<TypeParam> circle({1, 2, 3}, 1e-7f, {0, 0, 1});
    const RecordedMesh mesh = Tessellated(circle, {.counts = {4}, .offset = V(1, 1, 1)});
    EXPECT_TRUE(mesh.succeeded);
    // Four copies of the centre less the offset, (1, 2, 3) - (1, 1, 1), keep the requested count
    // although there is no line to draw, and no primitive type is set.
    EXPECT_EQ(mesh.positions, std::vector(4, vec3<float>(0, 1, 2)));
    EXPECT_FALSE(mesh.type);
    EXPECT_EQ(circle.BoundingBox().Size(), V());
}

TYPED_TEST(Circles, EvaluateAlongTheAxesOfTheRotationMatrix) {
    using T = TypeParam;
    RandomSource<T> random;
    // The third normal is almost opposite to z, where a rotation from z has no well-defined axis.
    std::vector<V> normals = {{0, 0, 1}, {0, 0, -1}, {1e-7, 0, -1}, {0, 1, 0}, {0, -1, 0}};
    for (int i = 0; i < 50; ++i) normals.push_back(V(random.Direction()));
    for (const V& normal : normals) {
        SCOPED_TRACE(testing::PrintToString(normal));
        const Circle<T> circle({1, -2, 3}, 2, vec3<T>(normal));
        ADevMatrix matrix;
        Circle<T>::ComputeRotationMatrix(circle.Norm(), matrix);
        const mat4<float>& rotation = matrix.Matrix();
        // Rows 0 and 1 are where the rotation takes the x and y axes, so they span the plane of
        // the circle.
        const vec3<double> x(rotation.Row(0).xyz()), y(rotation.Row(1).xyz());
        for (const double t : {0.0, 0.1, 0.25, 0.6, 0.9}) {
            const double angle = t * 2 * std::numbers::pi;
            const vec3<double> expected =
                vec3<double>(1, -2, 3) + 2 * (std::cos(angle) * x + std::sin(angle) * y);
            EXPECT_THAT(circle.EvaluatePosition(static_cast<T>(t)), Near(expected, 1e-5)) << t;
        }
    }
}

TYPED_TEST(Circles, EvaluateInTheRotationFrame) {
    const Circle<TypeParam> circle({}, 2, {1, 0, 0});
    EXPECT_THAT(circle.EvaluatePosition(0.25), Near(V(0, 2, 0), 1e-6));

    ListOfPoints3D<TypeParam> derivatives;
    EXPECT_THAT(circle.EvaluatePosition(0, 1, derivatives), Near(V(0, 0, -2), 1e-6));
    EXPECT_THAT(std::vector(derivatives.begin(), derivatives.end()),
                Pointwise(Near(1e-6), {V(0, -2, 0), V(0, 0, 2)}));
    // The list still holds the entries of the call before, so a count of 0 shows that order 0
    // empties it.
    circle.EvaluatePosition(0, 0, derivatives);
    EXPECT_EQ(derivatives.Count(), 0);

    ADevMatrix matrix;
    Circle<TypeParam>::ComputeRotationMatrix({1, 0, 0}, matrix);
    const mat4<float> zOntoX({0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1});
    EXPECT_THAT(matrix.Matrix(), Near(zOntoX, 1e-6));
    // Close to -z the answer is the identity, not a half turn.
    Circle<TypeParam>::ComputeRotationMatrix({1e-4f, 0, -1}, matrix);
    EXPECT_EQ(matrix.Matrix(), mat4<float>::Identity());
}

TYPED_TEST(Circles, TheClosestPointLiesOnTheirSphere) {
    // The point (1, 1, 6) lies straight above the centre and gives (1, 1, 3), which is on the
    // sphere but not on the circle. The last two points are the centre itself, where a direction
    // perpendicular to the normal is used.
    const struct {
        vec3<TypeParam> normal, point;
        V closest;
    } kCases[] = {{{0, 0, 1}, {1, 7, 1}, {1, 3, 1}},
                  {{0, 0, 1}, {1, 1, 6}, {1, 1, 3}},
                  {{0, 3, 4}, {1, 1, 1}, {3, 1, 1}},
                  {{0, 1, 0}, {1, 1, 1}, {-1, 1, 1}}};
    for (const auto& [normal, point, expected] : kCases) {
        vec3<TypeParam> closest;
        Circle<TypeParam>({1, 1, 1}, 2, normal).ClosestPointTo(point, closest);
        EXPECT_THAT(closest, Near(expected, 1e-6));
    }
}

}  // namespace
}  // namespace VEK::Objects
