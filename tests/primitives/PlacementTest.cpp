/*
 * Checks the frames and matrices that place one shared prototype mesh where an instance belongs.
 * Frames are tested first, as rotations and on the world axes, then the matrix built from anchor,
 * scale and frame, and at last whole meshes drawn through a prototype against the same shapes
 * tessellated directly.
 */
#include "vek/primitives/Placement.h"

#include "support/MeshChecks.h"
#include "support/ProbeShapes.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::Pointwise;

template <class T>
mat3<T> Rows(const Frame<T>& frame) {
    return {frame.x, frame.y, frame.z};
}

template <class T>
class Placing : public testing::Test {};
TYPED_TEST_SUITE(Placing, Precisions);

TYPED_TEST(Placing, FramesAreRotationsThatTakeZOntoTheNormal) {
    using T = TypeParam;
    RandomSource<T> random;
    for (int i = 0; i < 100; ++i) {
        const vec3<T> normal = random.Direction();
        const Frame<T> sampling = Frame<T>::OfNormal(5 * normal);
        const Frame<T> turned = Frame<T>::TurnedOnto(normal);
        for (const Frame<T>& frame : {sampling, turned}) {
            EXPECT_THAT(frame.z, Near(normal, 1e-6));
            EXPECT_THAT(cross(frame.x, frame.y), Near(normal, 1e-5));
            EXPECT_THAT(vec2(length(frame.x), length(frame.y)), Near(vec2(1, 1), 1e-5));
        }
        EXPECT_EQ(sampling.y.x, 0);
        // The hinge is perpendicular to both z and the normal, so it is the axis of the shortest
        // turn between them. A rotation and its inverse both keep their axis, so this holds
        // whether the frame is read by rows or columns.
        const vec3<T> hinge(-normal.y, normal.x, 0);
        EXPECT_THAT(Rows(turned) * hinge, Near(hinge, 1e-5));
    }
}

TYPED_TEST(Placing, FramesOfTheWorldAxes) {
    using T = TypeParam;
    const vec3<T> x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_THAT(Rows(Frame<T>::OfNormal(z)), Near(mat3<T>(x, y, z), 0));
    EXPECT_THAT(Rows(Frame<T>::OfNormal(x)), Near(mat3<T>(y, z, x), 0));
    EXPECT_THAT(Rows(Frame<T>::OfNormal({})), Near(mat3<T>(), 0));
    EXPECT_THAT(Rows(Frame<T>::TurnedOnto(x)), Near(mat3<T>(-z, y, x), 0));
    // Opposite to z the hinge has length zero and names no axis; the frame then stays unturned,
    // with z and not -z as its third row.
    EXPECT_THAT(Rows(Frame<T>::TurnedOnto(-z)), Near(mat3<T>(x, y, z), 0));
    EXPECT_THAT(Rows(Frame<T>::OfAxes(2 * y, 4 * x)), Near(mat3<T>(y, x, -z), 0));
}

TYPED_TEST(Placing, ScalesAndTurnsAboutThePrototypesAnchor) {
    using T = TypeParam;
    const AutoPtr matrix = New<SharedMatrix>();
    Placement<T>{.prototypeAnchor = {-1, 0, 0},
                 .scale = {2, 3, 4},
                 .frame = Frame<T>::OfNormal({1, 0, 0}),
                 .anchor = {10, 20, 30}}
        .WriteTo(matrix.Get());
    EXPECT_EQ(matrix->Matrix() * vec4<float>(-1, 0, 0, 1), vec4<float>(10, 20, 30, 1));
    // Relative to the prototype's anchor the point is (1, 1, 1), scaled to (2, 3, 4). The frame of
    // normal x has the axes y, z, x, which gives (4, 2, 3), and adding the anchor gives (14, 22,
    // 33).
    EXPECT_EQ(matrix->Matrix() * vec4<float>(0, 1, 1, 1), vec4<float>(14, 22, 33, 1));
}

TYPED_TEST(Placing, APrototypeLandsOnItsInstanceAndAnotherClassStaysPut) {
    using T = TypeParam;
    const ProbeSurface<T> prototype({4, 5, 6}, 2), ball({1, 2, 3}, 5, {1, -2, 2});
    for (const Request& request : {Request{}, Request{.offset = vec3<double>(-7, 0, 1)}}) {
        const RecordedMesh instanced = Instanced(ball, prototype, request);
        const RecordedMesh own = Tessellated(ball, request);
        EXPECT_THAT(instanced.positions, Pointwise(Near(1e-4), own.positions));
        EXPECT_THAT(instanced.normals, Pointwise(Near(1e-5), own.normals));
    }
    const ProbeCurve<T> curve;
    // A curve cannot stand in for the ball, so its own points must come out untouched.
    EXPECT_EQ(Instanced(ball, curve).positions, Tessellated(curve, {.counts = {64}}).positions);
}

}  // namespace
}  // namespace VEK::Objects
