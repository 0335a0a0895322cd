#include "vek/math/Matrix.h"

namespace VEK {
namespace {

using Row = vec4<float>;

/// The cross product in four dimensions: its dot product with v is the determinant of the rows
/// v, a, b, c. Each lane expands the 3 x 3 minor that lacks the lane's own column.
Row Cofactors(const Row& a, const Row& b, const Row& c) {
    const auto first = swizzle<1, 0, 0, 0, float>;
    const auto second = swizzle<2, 2, 1, 1, float>;
    const auto third = swizzle<3, 3, 3, 2, float>;
    const Row minors = first(a) * (second(b) * third(c) - third(b) * second(c)) -
                       second(a) * (first(b) * third(c) - third(b) * first(c)) +
                       third(a) * (first(b) * second(c) - second(b) * first(c));
    return minors * Row(1, -1, 1, -1);
}

}  // namespace

mat4<float>& Mat4Multiply(mat4<float>& out, const mat4<float>& a, const mat4<float>& b) {
    return out = a * b;
}

mat4<float>& Mat4Transpose(mat4<float>& out, const mat4<float>& m) { return out = transpose(m); }

mat4<float>& Mat4Inverse(mat4<float>& out, const mat4<float>& m) {
    return Mat4InverseTranspose(out, transpose(m));
}

mat4<float>& Mat4InverseTranspose(mat4<float>& out, const mat4<float>& m) {
    const Row a = m.Row(0), b = m.Row(1), c = m.Row(2), d = m.Row(3);
    const mat4<float> cofactors(Cofactors(b, c, d), -Cofactors(a, c, d), Cofactors(d, a, b),
                                -Cofactors(c, a, b));
    return out = cofactors / dot(d, cofactors.Row(3));
}

}  // namespace VEK
