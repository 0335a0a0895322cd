/*
 * Rewrites and tests the 16 floats that a holder owns, reached through `Elements()`; the setters
 * pass that storage to the Matrix.h kernels as output, which may also be an operand.
 */
#include "vek/math/MatrixElements.h"

#include <cmath>

#include "vek/math/ADevMatrix.h"
#include "vek/math/Constants.h"
#include "vek/math/SharedMatrix.h"

namespace VEK::Objects::detail {

template <class Holder>
void MatrixElements<Holder>::SetMatrix(const ADevMatrix& m) {
    SetMatrix(m.Matrix());
}

template <class Holder>
void MatrixElements<Holder>::SetTranspose(const ADevMatrix& m) {
    Mat4Transpose(Elements(), m.Matrix());
}

template <class Holder>
void MatrixElements<Holder>::SetInverse(const ADevMatrix& m) {
    Mat4Inverse(Elements(), m.Matrix());
}

template <class Holder>
void MatrixElements<Holder>::SetMultiply(const ADevMatrix& a, const ADevMatrix& b) {
    // The operands swap places because the kernel applies its second one first.
    Mat4Multiply(Elements(), b.Matrix(), a.Matrix());
}

template <class Holder>
void MatrixElements<Holder>::Offset(const vec3<float>& offset) {
    for (int axis = 0; axis < 3; ++axis) Elements()[3][axis] += offset[axis];
}

template <class Holder>
bool MatrixElements<Holder>::Equals(const ADevMatrix& m) const {
    return Elements() == m.Matrix();
}

template <class Holder>
bool MatrixElements<Holder>::IsOrthogonal() const {
    // Takes the column pairs (0, 1), (1, 2) and (2, 0). The limits apply to squared lengths: a
    // uniform scale of 2 passes with 4 against 4, while 0.0005 gives 2.5e-7 and counts as zero.
    for (int i = 0; i < 3; ++i) {
        const vec3<float> column = Elements().Column(i).xyz();
        const vec3<float> next = Elements().Column((i + 1) % 3).xyz();
        if (lengthSquared(column) < kTolerance || std::abs(dot(column, next)) > kTolerance ||
            std::abs(lengthSquared(column) - lengthSquared(next)) > kTolerance) {
            return false;
        }
    }
    return true;
}

template <class Holder>
void MatrixElements<Holder>::ComputeProjectionBounds(float& left, float& right, float& bottom,
                                                     float& top, float& zNear, float& zFar) const {
    // The comparison is exact, so even a tiny M34 selects perspective.
    const auto bounds = M34() == 0 ? ADevMatrix::ComputeOrthoProjectionBounds<float>
                                   : ADevMatrix::ComputePerspectiveProjectionBounds<float>;
    bounds(Elements(), left, right, bottom, top, zNear, zFar);
}

// The member bodies above are visible only here, so a further holder needs its own line or its
// calls will not link.
template class MatrixElements<ADevMatrix>;
template class MatrixElements<SharedMatrix>;

}  // namespace VEK::Objects::detail
