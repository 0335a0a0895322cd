/*
 * Checks the row-major float matrix ADevMatrix, its projection and camera builders, and the
 * reference-counted SharedMatrix. Apply sends a point through a matrix and divides by w, so most
 * builder tests ask where known points land. Builders that write to a mat4 run in each precision
 * of the Cameras suite. The static matrices get tests of their own, because callers can change
 * them, clear them and race to create them.
 */
#include <array>
#include <cmath>

#include "support/Matchers.h"
#include "support/Race.h"
#include "support/TestAllocator.h"
#include "vek/math/ADevMatrix.h"
#include "vek/math/Constants.h"
#include "vek/math/SharedMatrix.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::Pointwise;

template <class T>
vec3<T> Apply(const mat4<T>& m, const vec3<T>& point) {
    const vec4<T> image = m * vec4<T>(point, 1);
    return image.xyz() / image.w;
}

TEST(ADevMatrix, ElementsAreRowMajor) {
    ADevMatrix m = ADevMatrix::Translation({5, 6, 7});
    // M23 is the third element of the second row, hence index 4 + 2 = 6. The translation fills the
    // fourth row, so Offset takes M42 from 6 to 7.
    m.M23(9);
    m.Offset({1, 1, 1});
    EXPECT_EQ(m.DeviceObject()[6], 9);
    EXPECT_EQ(m.M42(), 7);
    EXPECT_EQ(ADevMatrix::Transpose(m).M32(), 9);
    const Owned<IClone> clone(m.Clone());
    EXPECT_TRUE(dynamic_cast<ADevMatrix&>(*clone).Equals(m));
    EXPECT_FALSE(m.Equals(ADevMatrix()) || m.IsIdentity() || m.IsZero());
}

TEST(ADevMatrix, TheLeftOperandAppliesFirst) {
    const ADevMatrix stretch = ADevMatrix::Scale({2, 4, 8}),
                     move = ADevMatrix::Translation({5, 6, 7});
    ADevMatrix m = stretch;
    // The target is also the left operand, so m has to be read before it is overwritten. (1, 1, 1)
    // is stretched to (2, 4, 8) and then moved to (7, 10, 15); the other order would give (12, 28,
    // 64).
    m.SetMultiply(m, move);
    EXPECT_EQ(Apply(m.Matrix(), {1, 1, 1}), vec3<float>(7, 10, 15));
    EXPECT_TRUE(m.Equals(ADevMatrix::Multiply(stretch, move)));
    EXPECT_TRUE(ADevMatrix::Multiply(m, ADevMatrix::Invert(m)).IsIdentity());
    m.SetInverse(m);
    EXPECT_EQ(Apply(m.Matrix(), {7, 10, 15}), vec3<float>(1, 1, 1));
}

TEST(ADevMatrix, RotationTurnsTheFrame) {
    const auto turned = [](int axis) {
        // A quarter turn about x takes (1, 2, 3) to (1, 3, -2); turning the point counterclockwise
        // instead of the frame would give (1, -3, 2).
        return Apply(ADevMatrix::Rotation(axis, kTurn / 4).Matrix(), {1, 2, 3});
    };
    EXPECT_THAT(turned(0), Near(vec3(1, 3, -2), 1e-6));
    EXPECT_THAT(turned(1), Near(vec3(-3, 2, 1), 1e-6));
    EXPECT_THAT(turned(2), Near(vec3(2, -1, 3), 1e-6));
    EXPECT_THAT(turned(3), Near(vec3(1, 2, 3), 0));
}

TEST(ADevMatrix, OrthogonalMeansARotationWithUniformScale) {
    EXPECT_TRUE(ADevMatrix::Rotation(0, 0.3f).IsOrthogonal());
    EXPECT_TRUE(ADevMatrix::Scale({2, 2, 2}).IsOrthogonal());
    EXPECT_FALSE(ADevMatrix::Scale({1, 1, 2}).IsOrthogonal());
    EXPECT_FALSE(ADevMatrix::Scale({0, 0, 0}).IsOrthogonal());
    ADevMatrix sheared;
    // The third column becomes (0, 0.6, 0.8), still of length 1, so only its product of 0.6 with
    // the second column gives the shear away.
    sheared.M23(0.6f);
    sheared.M33(0.8f);
    EXPECT_FALSE(sheared.IsOrthogonal());
}

TEST(ADevMatrix, ProjectionBoundsReturnWhatBuiltTheProjection) {
    const auto bounds = [](const ADevMatrix& m) {
        std::array<float, 6> b{};
        m.ComputeProjectionBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        return b;
    };
    RandomSource<float> random;
    for (int i = 0; i < 100; ++i) {
        const float x = random.Number(1, 4), y = random.Number(1, 4);
        const float zNear = random.Number(1, 2), zFar = random.Number(3, 20);
        const auto expected = Pointwise(Near(1e-3), std::array{-x, x, -y, y, zNear, zFar});
        EXPECT_THAT(bounds(ADevMatrix::ComputeOrthoProjection(2 * x, 2 * y, zNear, zFar, true)),
                    expected);
        // Half the height at the near plane is zNear * tan(fov / 2), so this angle makes it y, and
        // the aspect x / y makes half the width x.
        EXPECT_THAT(bounds(ADevMatrix::ComputeFOVProjection(2 * std::atan(y / zNear), x / y, zNear,
                                                            zFar, true)),
                    expected);
    }
}

template <class T>
class Cameras : public testing::Test {};
TYPED_TEST_SUITE(Cameras, Precisions);

TYPED_TEST(Cameras, TheViewVolumeMapsOntoClipSpace) {
    mat4<TypeParam> m;
    ADevMatrix::ComputeFOVProjection(m, kTurn / 4, 2, 1, 10, false);
    // A quarter turn of view has a half height of 1 at depth 1, and the aspect of 2 makes the half
    // width 2. With false as the last argument positive x maps to -1. Depth runs from 0 to 1.
    EXPECT_THAT(Apply(m, {2, 1, 1}), Near(vec3(-1, 1, 0), 1e-6));
    EXPECT_THAT(Apply(m, {-20, 10, 10}), Near(vec3(1, 1, 1), 1e-6));
    ADevMatrix::ComputeOrthoProjection(m, 4, 2, 1, 5, false);
    EXPECT_THAT(Apply(m, {2, 1, 1}), Near(vec3(-1, 1, 0), 1e-6));
    EXPECT_THAT(Apply(m, {-2, 1, 5}), Near(vec3(1, 1, 1), 1e-6));
}

TYPED_TEST(Cameras, BoundsOfOffCentreProjectionsMapOntoClipSpace) {
    using T = TypeParam;
    for (const T shift : {-1.0, -0.3, 1.0, 2.5}) {
        T left, right, bottom, top, zNear, zFar;
        const auto expectCorners = [&](const mat4<T>& m) {
            EXPECT_THAT(Apply(m, {left, bottom, zNear}), Near(vec3(-1, -1, 0), 1e-5));
            EXPECT_THAT(Apply(m, {right, top, zNear}), Near(vec3(1, 1, 0), 1e-5));
        };
        mat4<T> m;
        ADevMatrix::ComputeOrthoProjection(m, 4, 2, 2, 5, true);
        // Moves the projection off centre. Here x maps to x / 2 + shift, so a shift of 1 puts left
        // at -4 and right at 0. expectCorners reads the bounds by reference and must follow the
        // call that fills them.
        m[3][0] = shift;
        m[3][1] = -shift;
        ADevMatrix::ComputeOrthoProjectionBounds(m, left, right, bottom, top, zNear, zFar);
        expectCorners(m);

        ADevMatrix::ComputeFOVProjection(m, 1, 2, 2, 5, true);
        m[2][0] = shift;
        m[2][1] = -shift;
        ADevMatrix::ComputePerspectiveProjectionBounds(m, left, right, bottom, top, zNear, zFar);
        expectCorners(m);
    }
}

TYPED_TEST(Cameras, TheDepthScaleIsFiniteWithoutDepth) {
    for (const TypeParam zNear : {0.0, 1.0, 32.0, 1e4, 1e12, 1e20}) {
        mat4<TypeParam> perspective, ortho;
        // Near and far coincide here, and below far lies at -1. In float 1e12 + 1 is 1e12 again,
        // so a fixed minimum depth added to zNear would vanish and leave a division by zero.
        ADevMatrix::ComputeFOVProjection(perspective, 1, 1, zNear, zNear, true);
        ADevMatrix::ComputeOrthoProjection(ortho, 1, 1, zNear, -1, true);
        for (const auto& m : {perspective, ortho}) {
            EXPECT_TRUE(m[2][2] > 0 && std::isfinite(m[2][2]) && std::isfinite(m[3][2])) << zNear;
        }
    }
}

TYPED_TEST(Cameras, AViewLooksAlongPositiveZWithUpAlongY) {
    mat4<TypeParam> m;
    // The up vector leans along the view direction +x, and only its part across that counts, which
    // is +z. The point (1, 4, 4) is (0, 2, 1) away from the eye, hence x = 2 and y = 1.
    ADevMatrix::LookAtMatrix(m, {1, 2, 3}, {6, 2, 3}, {1, 0, 4});
    EXPECT_THAT(Apply(m, {6, 2, 3}), Near(vec3(0, 0, 5), 1e-6));
    EXPECT_THAT(Apply(m, {1, 4, 4}), Near(vec3(2, 1, 0), 1e-6));
}

TEST(ADevMatrix, DegenerateCamerasGiveTheIdentity) {
    for (const ADevMatrix& m : {ADevMatrix::ComputeFOVProjection(0, 1, 1, 2, true),
                                ADevMatrix::ComputeFOVProjection(1, 0, 1, 2, true),
                                ADevMatrix::ComputeOrthoProjection(1, -1, 1, 2, true),
                                ADevMatrix::ComputeViewMatrix({1, 2, 3}, {0, 2, 0}, {0, 1, 0}),
                                ADevMatrix::LookAtMatrix({1, 2, 3}, {1, 2, 3}, {0, 1, 0})}) {
        EXPECT_TRUE(m.IsIdentity());
    }
}

TEST(ADevMatrix, ClearedStaticsAreMadeAfreshEvenWithoutMemory) {
    ADevMatrix::Identity().SetZero();
    ADevMatrix::Zero().SetIdentity();
    ADevMatrix::ClearStaticMatrices();
    TestAllocator allocator;
    // Memory fails only once the statics are cleared, so their replacements cannot depend on it.
    allocator.FailAll();
    EXPECT_TRUE(ADevMatrix::Identity().IsIdentity());
    EXPECT_TRUE(ADevMatrix::Zero().IsZero());
}

TEST(SharedMatrix, CopiesTakeTheElementsAndNotTheReferences) {
    const int before = SharedMatrix::NetObjectCount();
    {
        const AutoPtr source = New<SharedMatrix>(ADevMatrix::Translation({1, 2, 3}));
        const AutoPtr secondHolder = source;
        const AutoPtr target = New<SharedMatrix>();
        const AutoPtr clone = dynamic_cast<SharedMatrix*>(source->Clone());
        *target = *source;
        for (const auto& copy : {target.Get(), clone.Get()}) {
            EXPECT_TRUE(copy->Equals(*source));
            // The source has two holders, yet each copy starts a count of its own.
            EXPECT_EQ(copy->RefCount(), 1);
        }
        EXPECT_EQ(source->CurObjectCount(), before + 3);
        EXPECT_EQ(source->ClassName(), ARefCounted::InterfaceID());
    }
    EXPECT_EQ(SharedMatrix::NetObjectCount(), before);
}

TEST(SharedMatrix, RacingThreadsSeeOneFinishedMatrix) {
    constexpr int kThreads = 8;
    std::array<const SharedMatrix*, kThreads> seen{};
    Testing::Race(kThreads, [&](int thread) {
        // Each thread writes just its own slot, so the array needs no lock. The final count of 1
        // shows that no thread left a reference behind.
        seen[thread] = &SharedMatrix::Zero();
        EXPECT_TRUE(seen[thread]->IsZero());
        EXPECT_TRUE(SharedMatrix::Identity().IsIdentity());
    });
    EXPECT_THAT(seen, testing::Each(&SharedMatrix::Zero()));
    EXPECT_EQ(SharedMatrix::Zero().RefCount(), 1);
}

}  // namespace
}  // namespace VEK::Objects
