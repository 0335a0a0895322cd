#pragma once

#include <type_traits>

#include "vek/core/IClone.h"
#include "vek/math/Matrix.h"
#include "vek/math/MatrixElements.h"
#include "vek/math/Vector.h"
#include "vek/memory/HeapOperators.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A transformation as a device takes it: 16 floats that act on row vectors. Views are left-handed
/// and look along +z; projections map depth to 0..1. MatrixElements.h has the element operations.
class VEK_API ADevMatrix : public IClone,
                           public HeapOperators,
                           public detail::MatrixElements<ADevMatrix> {
    template <class T>
    using Scalar = std::type_identity_t<T>;

public:
    /// The identity.
    ADevMatrix() = default;
    ADevMatrix(const mat4<float>& m) : mMatrix(m) {}

    IClone* Clone() const override;

    mat4<float>& Matrix() { return mMatrix; }
    const mat4<float>& Matrix() const { return mMatrix; }

    /// Process-wide matrices, made on first use by any thread. That never fails.
    static ADevMatrix& Identity();
    static ADevMatrix& Zero();

    /// Ends those two; their next use makes them afresh.
    static void ClearStaticMatrices();

    static ADevMatrix Transpose(const ADevMatrix& m);
    static ADevMatrix Invert(const ADevMatrix& m);

    /// Applies `a` first and then `b`.
    static ADevMatrix Multiply(const ADevMatrix& a, const ADevMatrix& b);

    static ADevMatrix Translation(const vec3<float>& offset);
    static ADevMatrix Scale(const vec3<float>& factors);

    /// Turns the frame by `angle` radians about axis 0, 1 or 2, and so points the other way: a
    /// quarter turn about z takes +y to +x. Any other axis gives the identity.
    static ADevMatrix Rotation(int axis, float angle);

    /// A perspective projection, mirrored in x unless `positiveX`. The far plane is kept beyond the
    /// near one. The identity when `fovY` (radians) is not positive or `aspect` is 0.
    static ADevMatrix ComputeFOVProjection(float fovY, float aspect, float zNear, float zFar,
                                           bool positiveX);
    template <class T>
    static void ComputeFOVProjection(mat4<T>& m, Scalar<T> fovY, Scalar<T> aspect, Scalar<T> zNear,
                                     Scalar<T> zFar, bool positiveX);

    /// An orthographic projection, likewise. The identity unless `width` and `height` are positive.
    static ADevMatrix ComputeOrthoProjection(float width, float height, float zNear, float zFar,
                                             bool positiveX);
    template <class T>
    static void ComputeOrthoProjection(mat4<T>& m, Scalar<T> width, Scalar<T> height,
                                       Scalar<T> zNear, Scalar<T> zFar, bool positiveX);

    /// The view volume of a projection, also of one that is off centre. The sides are measured on
    /// the near plane.
    template <class T>
    static void ComputeOrthoProjectionBounds(const mat4<T>& m, T& left, T& right, T& bottom, T& top,
                                             T& zNear, T& zFar);
    template <class T>
    static void ComputePerspectiveProjectionBounds(const mat4<T>& m, T& left, T& right, T& bottom,
                                                   T& top, T& zNear, T& zFar);

    /// The view from `eye` along `direction`. The identity when that is zero or parallel to `up`.
    static ADevMatrix ComputeViewMatrix(const vec3<float>& eye, const vec3<float>& direction,
                                        const vec3<float>& up);
    template <class T>
    static void ComputeViewMatrix(mat4<T>& m, const vec3<T>& eye, const vec3<T>& direction,
                                  const vec3<T>& up);

    /// The view from `eye` towards `at`.
    static ADevMatrix LookAtMatrix(const vec3<float>& eye, const vec3<float>& at,
                                   const vec3<float>& up);
    template <class T>
    static void LookAtMatrix(mat4<T>& m, const vec3<T>& eye, const vec3<T>& at, const vec3<T>& up) {
        ComputeViewMatrix(m, eye, at - eye, up);
    }

private:
    static ADevMatrix* mIdentity;
    static ADevMatrix* mZeroMtx;

    mat4<float> mMatrix = mat4<float>::Identity();
};

}  // namespace VEK::Objects
