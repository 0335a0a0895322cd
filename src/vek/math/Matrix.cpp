#include "vek/math/Matrix.h"

#include <cstring>

namespace VEK {
namespace {

/// Four floats in one register, so that each step below works on a whole row at once.
using Lanes = float __attribute__((vector_size(16)));

template <int X, int Y, int Z, int W>
Lanes Pick(Lanes v) {
    return __builtin_shufflevector(v, v, X, Y, Z, W);
}

Lanes RowOf(const mat4<float>& m, int row) {
    Lanes lanes;
    std::memcpy(&lanes, m[row], sizeof lanes);
    return lanes;
}

/// The cofactor matrix of a 4 x 4 matrix (the transpose of its adjugate), and its determinant.
/// Each 3 x 3 minor expands along a row of one pair of rows into the 2 x 2 minors of the other
/// pair, so twelve 2 x 2 minors serve all sixteen cofactors.
struct Cofactors {
    Lanes rows[4];
    float determinant;

    explicit Cofactors(const mat4<float>& m) {
        const Lanes a = RowOf(m, 0), b = RowOf(m, 1), c = RowOf(m, 2), d = RowOf(m, 3);
        // Lane j of the three holds the minors, in the column pairs (23, 13, 12), (23, 03, 02),
        // (13, 03, 01) and (12, 02, 01), of the 3 x 3 minor without column j.
        struct Minors {
            Lanes first, second, third;
        };
        const auto minors = [](Lanes upper, Lanes lower) {
            const Lanes upper1 = Pick<1, 0, 0, 0>(upper), lower1 = Pick<1, 0, 0, 0>(lower);
            const Lanes upper2 = Pick<2, 2, 1, 1>(upper), lower2 = Pick<2, 2, 1, 1>(lower);
            const Lanes upper3 = Pick<3, 3, 3, 2>(upper), lower3 = Pick<3, 3, 3, 2>(lower);
            return Minors{upper2 * lower3 - upper3 * lower2, upper1 * lower3 - upper3 * lower1,
                          upper1 * lower2 - upper2 * lower1};
        };
        // The cofactors of a row, expanded along the row of its pair that the minors leave.
        const auto expand = [](Lanes row, const Minors& pair, Lanes signs) {
            return (Pick<1, 0, 0, 0>(row) * pair.first - Pick<2, 2, 1, 1>(row) * pair.second +
                    Pick<3, 3, 3, 2>(row) * pair.third) *
                   signs;
        };
        const Minors lower = minors(c, d), upper = minors(a, b);
        const Lanes even{1, -1, 1, -1}, odd{-1, 1, -1, 1};
        rows[0] = expand(b, lower, even);
        rows[1] = expand(a, lower, odd);
        rows[2] = expand(d, upper, even);
        rows[3] = expand(c, upper, odd);
        const Lanes products = d * rows[3];
        determinant = (products[0] + products[1]) + (products[2] + products[3]);
    }

    /// `out` = the rows times `scale`, or their transpose with `transposed`.
    void Write(mat4<float>& out, float scale, bool transposed) const {
        Lanes result[4] = {rows[0], rows[1], rows[2], rows[3]};
        if (transposed) {
            const Lanes low01 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 1, 5);
            const Lanes high01 = __builtin_shufflevector(rows[0], rows[1], 2, 6, 3, 7);
            const Lanes low23 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 1, 5);
            const Lanes high23 = __builtin_shufflevector(rows[2], rows[3], 2, 6, 3, 7);
            result[0] = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
            result[1] = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
            result[2] = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
            result[3] = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
        }
        for (int row = 0; row < 4; ++row) {
            const Lanes scaled = result[row] * scale;
            std::memcpy(out[row], &scaled, sizeof scaled);
        }
    }
};

}  // namespace

mat4<float>& Mat4Multiply(mat4<float>& out, const mat4<float>& a, const mat4<float>& b) {
    return out = a * b;
}

mat4<float>& Mat4Transpose(mat4<float>& out, const mat4<float>& m) { return out = transpose(m); }

mat4<float>& Mat4Inverse(mat4<float>& out, const mat4<float>& m) {
    const Cofactors cofactors(m);
    cofactors.Write(out, 1 / cofactors.determinant, true);
    return out;
}

mat4<float>& Mat4InverseTranspose(mat4<float>& out, const mat4<float>& m) {
    const Cofactors cofactors(m);
    cofactors.Write(out, 1 / cofactors.determinant, false);
    return out;
}

}  // namespace VEK
