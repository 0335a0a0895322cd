#pragma once

#include "vek/math/Matrix.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

class ADevMatrix;

namespace detail {

/// What `ADevMatrix` and `SharedMatrix` both offer on the 16 floats of `Holder::Matrix()`. An
/// argument may be the matrix itself.
template <class Holder>
class VEK_API MatrixElements {
public:
    /// The 16 floats, row by row, as a device takes them.
    float* DeviceObject() { return Elements().elements.data(); }
    const float* DeviceObject() const { return Elements().elements.data(); }

    // `M23()` reads the element in row 2 and column 3, counted from 1; `M23(value)` writes it.
#define VEK_ELEMENT(row, column)                                             \
    float M##row##column() const { return Elements()[row - 1][column - 1]; } \
    void M##row##column(float value) { Elements()[row - 1][column - 1] = value; }
    // clang-format off
    VEK_ELEMENT(1, 1) VEK_ELEMENT(1, 2) VEK_ELEMENT(1, 3) VEK_ELEMENT(1, 4)
    VEK_ELEMENT(2, 1) VEK_ELEMENT(2, 2) VEK_ELEMENT(2, 3) VEK_ELEMENT(2, 4)
    VEK_ELEMENT(3, 1) VEK_ELEMENT(3, 2) VEK_ELEMENT(3, 3) VEK_ELEMENT(3, 4)
    VEK_ELEMENT(4, 1) VEK_ELEMENT(4, 2) VEK_ELEMENT(4, 3) VEK_ELEMENT(4, 4)
#undef VEK_ELEMENT

    void SetIdentity() { SetMatrix(mat4<float>::Identity()); }
    // clang-format on
    void SetZero() { SetMatrix(mat4<float>()); }
    void SetMatrix(const mat4<float>& m) { Elements() = m; }
    void SetMatrix(const ADevMatrix& m);
    void SetTranspose(const ADevMatrix& m);

    /// A singular matrix gives elements that are not finite, without a report.
    void SetInverse(const ADevMatrix& m);

    /// Becomes the transformation that applies `a` first and then `b`.
    void SetMultiply(const ADevMatrix& a, const ADevMatrix& b);

    /// Adds to the translation.
    void Offset(const vec3<float>& offset);

    /// These three compare exactly.
    bool Equals(const ADevMatrix& m) const;
    bool IsIdentity() const { return Elements() == mat4<float>::Identity(); }
    bool IsZero() const { return Elements() == mat4<float>(); }

    /// Whether the upper-left 3 x 3 part has perpendicular columns of one length other than zero,
    /// within 1e-6.
    bool IsOrthogonal() const;

    /// The view volume of this projection: orthographic when M34 is 0, else perspective.
    void ComputeProjectionBounds(float& left, float& right, float& bottom, float& top, float& zNear,
                                 float& zFar) const;

protected:
    MatrixElements() = default;

private:
    mat4<float>& Elements() { return static_cast<Holder&>(*this).Matrix(); }
    const mat4<float>& Elements() const { return static_cast<const Holder&>(*this).Matrix(); }
};

}  // namespace detail
}  // namespace VEK::Objects
