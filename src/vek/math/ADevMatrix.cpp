/*
 * Builds and combines 4x4 transformations for row vectors, so a translation sits in row 3. The
 * projection and view builders are templates that write into the caller's matrix; the float
 * overloads make a result and pass its `mMatrix` to them. The two bounds functions solve the
 * elements of a projection for the view volume it came from. The only shared state is the identity
 * and zero matrices, which are made on demand in static storage and last until
 * `ClearStaticMatrices`.
 */
#include "vek/math/ADevMatrix.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "vek/math/Constants.h"
#include "vek/math/Tolerance.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

/// `zFar`, or the least depth that is distinctly beyond `zNear`. At large depths the tolerance is
/// lost to rounding, and the next number takes its place.
template <class T>
T FarPlane(T zNear, T zFar) {
    const T next = std::nextafter(zNear, std::numeric_limits<T>::infinity());
    // The projection builders divide by this result minus `zNear`, so it has to be strictly
    // greater, also when `zFar` equals `zNear` or lies before it.
    return std::max({zNear + kTolerance, next, zFar});
}

/// Where the -1 and the 1 of clip space lie on an axis of the view volume that is `extent` long,
/// when the projection sends the line of sight to `shift`.
template <class T>
void SideBounds(T extent, T shift, T& low, T& high) {
    // Solves `2 * x / extent + shift` for -1 and 1. With extent 4 and shift 0.5 the bounds are -3
    // and 1. A mirrored axis has a negative extent, and then `low` is the greater of the two.
    low = (-1 - shift) * extent / 2;
    high = (1 - shift) * extent / 2;
}

/// The matrix is complete in `storage` before `holder` shows it to other threads.
ADevMatrix& MakeOnce(ADevMatrix*& holder, std::byte* storage, const mat4<float>& value) {
    static std::mutex mutex;
    const std::atomic_ref made(holder);
    // The first load spares the lock once the matrix exists. The second, under the lock, catches a
    // matrix that another thread made while this one waited.
    if (!made.load()) {
        const std::lock_guard lock(mutex);
        if (!made.load()) made = new (storage) ADevMatrix(value);
    }
    return *made.load();
}

}  // namespace

// Null means not made yet. Both are initialized at compile time, so `Identity` and `Zero` also
// work from the initializers of other statics.
ADevMatrix* ADevMatrix::mIdentity = nullptr;
ADevMatrix* ADevMatrix::mZeroMtx = nullptr;

IClone* ADevMatrix::Clone() const { return New<ADevMatrix>(*this); }

ADevMatrix& ADevMatrix::Identity() {
    // Raw bytes need no allocation and have no destructor that runs at exit, so the matrix stays
    // usable while other statics are destroyed.
    alignas(ADevMatrix) static std::byte storage[sizeof(ADevMatrix)];
    return MakeOnce(mIdentity, storage, mat4<float>::Identity());
}

ADevMatrix& ADevMatrix::Zero() {
    alignas(ADevMatrix) static std::byte storage[sizeof(ADevMatrix)];
    return MakeOnce(mZeroMtx, storage, mat4<float>());
}

// Takes no lock, so no other thread may be using or requesting the two matrices meanwhile.
// References obtained earlier are dead afterwards. The objects live in static storage, hence
// `destroy_at` and not `delete`.
void ADevMatrix::ClearStaticMatrices() {
    if (mIdentity) std::destroy_at(std::exchange(mIdentity, nullptr));
    if (mZeroMtx) std::destroy_at(std::exchange(mZeroMtx, nullptr));
}

ADevMatrix ADevMatrix::Transpose(const ADevMatrix& m) { return transpose(m.mMatrix); }

ADevMatrix ADevMatrix::Invert(const ADevMatrix& m) {
    mat4<float> result;
    return Mat4Inverse(result, m.mMatrix);
}

ADevMatrix ADevMatrix::Multiply(const ADevMatrix& a, const ADevMatrix& b) {
    // The right operand acts first on a vector, hence the swapped order.
    return b.mMatrix * a.mMatrix;
}

ADevMatrix ADevMatrix::Translation(const vec3<float>& offset) {
    return mat4<float>::Translation(offset);
}

ADevMatrix ADevMatrix::Scale(const vec3<float>& factors) { return mat4<float>::Scaling(factors); }

ADevMatrix ADevMatrix::Rotation(int axis, float angle) {
    mat4<float> m = mat4<float>::Identity();
    if (axis < 0 || axis > 2) return m;
    // The other two axes in cyclic order, which lets one sign pattern serve all three: axis 1
    // gives u = 2 and v = 0.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    m[u][u] = m[v][v] = std::cos(angle);
    m[v][u] = std::sin(angle);
    m[u][v] = -m[v][u];
    return m;
}

// `T` is deduced from `m` alone, because `Scalar` keeps the numbers out of deduction. Row 2 copies
// z into w, and the division by w then makes depth 0 at the near plane and 1 at the far one. With
// planes at 1 and 5, `depthScale` is 1.25, and z = 5 gives (6.25 - 1.25) / 5 = 1.
template <class T>
void ADevMatrix::ComputeFOVProjection(mat4<T>& m, Scalar<T> fovY, Scalar<T> aspect, Scalar<T> zNear,
                                      Scalar<T> zFar, bool positiveX) {
    m = mat4<T>::Identity();
    if (fovY <= 0 || aspect == 0) return;
    const T far = FarPlane(zNear, zFar);
    const T depthScale = far / (far - zNear);
    const T zoom = 1 / std::tan(fovY / 2);
    m[0][0] = (positiveX ? zoom : -zoom) / aspect;
    m[1][1] = zoom;
    m.SetRow(2, {0, 0, depthScale, 1});
    m.SetRow(3, {0, 0, -zNear * depthScale, 0});
}

template <class T>
void ADevMatrix::ComputeOrthoProjection(mat4<T>& m, Scalar<T> width, Scalar<T> height,
                                        Scalar<T> zNear, Scalar<T> zFar, bool positiveX) {
    m = mat4<T>::Identity();
    // Phrased as a negation so that a NaN size also leaves the identity.
    if (!(width > 0 && height > 0)) return;
    const T depthScale = 1 / (FarPlane(zNear, zFar) - zNear);
    m[0][0] = (positiveX ? 2 : -2) / width;
    m[1][1] = 2 / height;
    m[2][2] = depthScale;
    m[3][2] = -zNear * depthScale;
}

// Inverts the orthographic builder, so the diagonal elements must not be 0. Planes at 1 and 5 are
// stored as 0.25 and -0.25, which give back 1 and 1 + 1 / 0.25 = 5. For a matrix mirrored in x,
// `left` exceeds `right`.
template <class T>
void ADevMatrix::ComputeOrthoProjectionBounds(const mat4<T>& m, T& left, T& right, T& bottom,
                                              T& top, T& zNear, T& zFar) {
    zNear = -m[3][2] / m[2][2];
    zFar = zNear + 1 / m[2][2];
    SideBounds(2 / m[0][0], m[3][0], left, right);
    SideBounds(2 / m[1][1], m[3][1], bottom, top);
}

template <class T>
void ADevMatrix::ComputePerspectiveProjectionBounds(const mat4<T>& m, T& left, T& right, T& bottom,
                                                    T& top, T& zNear, T& zFar) {
    zNear = -m[3][2] / m[2][2];
    // Follows from `m[2][2]` = far / (far - near): 1.25 with a near plane at 1 gives 1.25 / 0.25 =
    // 5. If the far plane was so distant that the element rounded to 1, the result is infinite.
    zFar = zNear * m[2][2] / (m[2][2] - 1);
    // The off-centre shift is in row 2 here, not in row 3 as above, because it is multiplied by z
    // and survives the division by w.
    SideBounds(2 * zNear / m[0][0], m[2][0], left, right);
    SideBounds(2 * zNear / m[1][1], m[2][1], bottom, top);
}

template <class T>
void ADevMatrix::ComputeViewMatrix(mat4<T>& m, const vec3<T>& eye, const vec3<T>& direction,
                                   const vec3<T>& up) {
    const vec3<T> z = NormalizeVec3(direction);
    const vec3<T> side = cross(up, z);
    // Without a sideways direction there is no frame to build, and the division by its length
    // below would fail.
    if (IsNegligible(side)) {
        m = mat4<T>::Identity();
        return;
    }
    const vec3<T> x = side / length(side);
    // `up` need be neither of unit length nor perpendicular to `direction`, since the y axis is
    // computed anew from z and x. Transposing turns the axes into columns, so each view coordinate
    // is a dot product with one axis; the last row then brings `eye` to the origin.
    const mat3<T> toView = transpose(mat3<T>(x, cross(z, x), z));
    m = mat4<T>(toView, -(toView * eye));
}

ADevMatrix ADevMatrix::ComputeFOVProjection(float fovY, float aspect, float zNear, float zFar,
                                            bool positiveX) {
    ADevMatrix result;
    ComputeFOVProjection(result.mMatrix, fovY, aspect, zNear, zFar, positiveX);
    return result;
}

ADevMatrix ADevMatrix::ComputeOrthoProjection(float width, float height, float zNear, float zFar,
                                              bool positiveX) {
    ADevMatrix result;
    ComputeOrthoProjection(result.mMatrix, width, height, zNear, zFar, positiveX);
    return result;
}

ADevMatrix ADevMatrix::ComputeViewMatrix(const vec3<float>& eye, const vec3<float>& direction,
                                         const vec3<float>& up) {
    ADevMatrix result;
    ComputeViewMatrix(result.mMatrix, eye, direction, up);
    return result;
}

ADevMatrix ADevMatrix::LookAtMatrix(const vec3<float>& eye, const vec3<float>& at,
                                    const vec3<float>& up) {
    return ComputeViewMatrix(eye, at - eye, up);
}

// The templates are defined in this source file, so other files can link only to the types
// instantiated here. A new builder template has to be added to this list.
#define VEK_INSTANTIATE_BUILDERS(T)                                                              \
    template void ADevMatrix::ComputeFOVProjection(mat4<T>&, T, T, T, T, bool);                  \
    template void ADevMatrix::ComputeOrthoProjection(mat4<T>&, T, T, T, T, bool);                \
    template void ADevMatrix::ComputeOrthoProjectionBounds(const mat4<T>&, T&, T&, T&, T&, T&,   \
                                                           T&);                                  \
    template void ADevMatrix::ComputePerspectiveProjectionBounds(const mat4<T>&, T&, T&, T&, T&, \
                                                                 T&, T&);                        \
    template void ADevMatrix::ComputeViewMatrix(mat4<T>&, const vec3<T>&, const vec3<T>&,        \
                                                const vec3<T>&)

VEK_INSTANTIATE_BUILDERS(float);
VEK_INSTANTIATE_BUILDERS(double);

}  // namespace VEK::Objects
