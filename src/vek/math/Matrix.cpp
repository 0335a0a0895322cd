#include "vek/math/Matrix.h"

namespace VEK {
namespace {

using Row = vec4<float>;

/// The cofactor matrix of a 4 x 4 matrix (the transpose of its adjugate), and its determinant.
/// Each 3 x 3 minor expands along one row into 2 x 2 minors of the two rows of the other pair,
/// so the twelve 2 x 2 minors serve all sixteen cofactors.
struct Cofactors {
    mat4<float> matrix;
    float determinant;

    explicit Cofactors(const mat4<float>& m) {
        const Row a = m.Row(0), b = m.Row(1), c = m.Row(2), d = m.Row(3);
        // The minors of rows a and b, and of rows c and d, in the columns that their lanes name.
        const auto minors = [](const Row& upper, const Row& lower, auto first, auto second) {
            return first(upper) * second(lower) - second(upper) * first(lower);
        };
        // (23, 23, 13, 12), (13, 03, 03, 02) and (12, 02, 01, 01): for lane j, the column pairs
        // of the 3 x 3 minor without column j, as its expansion takes them.
        const auto left1 = swizzle<2, 2, 1, 1, float>, right1 = swizzle<3, 3, 3, 2, float>;
        const auto left2 = swizzle<1, 0, 0, 0, float>, right2 = swizzle<3, 3, 3, 2, float>;
        const auto left3 = swizzle<1, 0, 0, 0, float>, right3 = swizzle<2, 2, 1, 1, float>;
        const Row lowerMinors[] = {minors(c, d, left1, right1), minors(c, d, left2, right2),
                                   minors(c, d, left3, right3)};
        const Row upperMinors[] = {minors(a, b, left1, right1), minors(a, b, left2, right2),
                                   minors(a, b, left3, right3)};
        const auto expand = [](const Row& row, const Row* pairs) {
            const Row signs(1, -1, 1, -1);
            return (swizzle<1, 0, 0, 0>(row) * pairs[0] - swizzle<2, 2, 1, 1>(row) * pairs[1] +
                    swizzle<3, 3, 3, 2>(row) * pairs[2]) *
                   signs;
        };
        matrix = {expand(b, lowerMinors), -expand(a, lowerMinors), expand(d, upperMinors),
                  -expand(c, upperMinors)};
        determinant = dot(d, matrix.Row(3));
    }
};

}  // namespace

mat4<float>& Mat4Multiply(mat4<float>& out, const mat4<float>& a, const mat4<float>& b) {
    return out = a * b;
}

mat4<float>& Mat4Transpose(mat4<float>& out, const mat4<float>& m) { return out = transpose(m); }

mat4<float>& Mat4Inverse(mat4<float>& out, const mat4<float>& m) {
    const Cofactors cofactors(m);
    return out = transpose(cofactors.matrix) / cofactors.determinant;
}

mat4<float>& Mat4InverseTranspose(mat4<float>& out, const mat4<float>& m) {
    const Cofactors cofactors(m);
    return out = cofactors.matrix / cofactors.determinant;
}

}  // namespace VEK
