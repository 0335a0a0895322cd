#pragma once

#include <array>
#include <type_traits>
#include <utility>

#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK {

namespace MatrixConstants {

template <class Matrix>
VEK_API inline constexpr Matrix kIdentity = Matrix::Scaling({1, 1, 1});

}  // namespace MatrixConstants

/// `mat3` and `mat4`: N rows of N elements, zero to begin with. They act on row vectors, so row i
/// is the image of axis i and the last row of a `mat4` is its translation.
template <class T, int N>
struct VEK_API SquareMatrix {
    using RowVector = std::conditional_t<N == 3, vec3<T>, vec4<T>>;

    std::array<T, std::size_t{N} * N> elements{};

    constexpr SquareMatrix() = default;

    /// From its rows.
    constexpr SquareMatrix(const vec3<T>& a, const vec3<T>& b, const vec3<T>& c) requires(N == 3)
        : elements{a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z} {}
    constexpr SquareMatrix(const vec4<T>& a, const vec4<T>& b, const vec4<T>& c,
                           const vec4<T>& d) requires(N == 4)
        : elements{a.x, a.y, a.z, a.w, b.x, b.y, b.z, b.w, c.x, c.y, c.z, c.w, d.x, d.y, d.z, d.w} {
    }

    /// The affine map that applies `linear` and then moves by `translation`.
    constexpr SquareMatrix(const SquareMatrix<T, 3>& linear,
                           const vec3<T>& translation) requires(N == 4)
        : SquareMatrix({linear.Row(0), 0}, {linear.Row(1), 0}, {linear.Row(2), 0},
                       {translation, 1}) {}

    template <class U>
    constexpr explicit SquareMatrix(const SquareMatrix<U, N>& m) {
        for (int i = 0; i < N * N; ++i) elements[i] = static_cast<T>(m.elements[i]);
    }

    static constexpr const SquareMatrix& Identity() {
        return MatrixConstants::kIdentity<SquareMatrix>;
    }

    /// Stretches each axis by its factor.
    static constexpr SquareMatrix Scaling(const vec3<T>& factors) {
        SquareMatrix m;
        for (int i = 0; i < N; ++i) m[i][i] = i < 3 ? factors[i] : 1;
        return m;
    }

    static constexpr SquareMatrix Translation(const vec3<T>& offset) requires(N == 4) {
        return {SquareMatrix<T, 3>::Identity(), offset};
    }

    /// `m[row][column]`, both counted from 0.
    constexpr T* operator[](int row) { return &elements[N * row]; }
    constexpr const T* operator[](int row) const { return &elements[N * row]; }

    constexpr RowVector Row(int row) const { return Gather(N * row, 1); }
    constexpr RowVector Column(int column) const { return Gather(column, N); }
    constexpr void SetRow(int row, const RowVector& v) {
        for (int column = 0; column < N; ++column) (*this)[row][column] = v[column];
    }

    /// Exact, element by element.
    constexpr bool operator==(const SquareMatrix&) const = default;

private:
    constexpr RowVector Gather(int first, int stride) const {
        const auto at = [&](int i) { return elements[first + i * stride]; };
        if constexpr (N == 3) {
            return {at(0), at(1), at(2)};
        } else {
            return {at(0), at(1), at(2), at(3)};
        }
    }
};

template <class T>
using mat3 = SquareMatrix<T, 3>;
template <class T>
using mat4 = SquareMatrix<T, 4>;

// The operations below are inline in a host's code whatever its optimizer: left to weigh their
// size, one at -O2 would call each row product of a product out of line.

/// Applies `m` to `v`: the row vector `v` times the matrix.
template <class T>
VEK_INLINE constexpr vec3<T> operator*(const mat3<T>& m, const vec3<T>& v) {
    return v.x * m.Row(0) + v.y * m.Row(1) + v.z * m.Row(2);
}
template <class T>
VEK_INLINE constexpr vec4<T> operator*(const mat4<T>& m, const vec4<T>& v) {
    return v.x * m.Row(0) + v.y * m.Row(1) + v.z * m.Row(2) + v.w * m.Row(3);
}

/// Applies the transpose of `m` to `v`, which undoes a rotation.
template <class T>
VEK_INLINE constexpr vec3<T> operator*(const vec3<T>& v, const mat3<T>& m) {
    return {dot(m.Row(0), v), dot(m.Row(1), v), dot(m.Row(2), v)};
}

/// The map that applies `b` first and then `a`: (a * b) * v is a * (b * v).
template <class T>
VEK_INLINE constexpr mat3<T> operator*(const mat3<T>& a, const mat3<T>& b) {
    return {a * b.Row(0), a * b.Row(1), a * b.Row(2)};
}
template <class T>
VEK_INLINE constexpr mat4<T> operator*(const mat4<T>& a, const mat4<T>& b) {
    return {a * b.Row(0), a * b.Row(1), a * b.Row(2), a * b.Row(3)};
}

template <class T, int N>
VEK_INLINE constexpr SquareMatrix<T, N> operator*(SquareMatrix<T, N> m, std::type_identity_t<T> s) {
    // Written out element by element, as a host's optimizer may not unroll a loop.
    [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) { ((m.elements[kIndex] *= s), ...); }
    (std::make_index_sequence<std::size_t{N} * N>());
    return m;
}

/// Multiplies by the reciprocal of `s`.
template <class T, int N>
VEK_INLINE constexpr SquareMatrix<T, N> operator/(const SquareMatrix<T, N>& m,
                                                  std::type_identity_t<T> s) {
    return m * (1 / s);
}

template <class T>
VEK_INLINE constexpr mat3<T> transpose(const mat3<T>& m) {
    return {m.Column(0), m.Column(1), m.Column(2)};
}
template <class T>
VEK_INLINE constexpr mat4<T> transpose(const mat4<T>& m) {
    return {m.Column(0), m.Column(1), m.Column(2), m.Column(3)};
}

/// A singular matrix gives elements that are not finite.
template <class T>
VEK_INLINE constexpr mat3<T> inverse(const mat3<T>& m) {
    // The rows of the inverse are the columns of the cofactors, over the determinant.
    const vec3<T> x = cross(m.Row(1), m.Row(2)), y = cross(m.Row(2), m.Row(0)),
                  z = cross(m.Row(0), m.Row(1));
    const T scale = 1 / dot(m.Row(0), x);
    return {vec3<T>(x.x, y.x, z.x) * scale, vec3<T>(x.y, y.y, z.y) * scale,
            vec3<T>(x.z, y.z, z.z) * scale};
}

// The single-precision kernels. Each returns `out`, which may be one of its operands.

/// `out` = a * b: applies `b` first.
VEK_API mat4<float>& Mat4Multiply(mat4<float>& out, const mat4<float>& a, const mat4<float>& b);
VEK_API mat4<float>& Mat4Transpose(mat4<float>& out, const mat4<float>& m);

/// A singular matrix gives elements that are not finite, without a report.
VEK_API mat4<float>& Mat4Inverse(mat4<float>& out, const mat4<float>& m);
VEK_API mat4<float>& Mat4InverseTranspose(mat4<float>& out, const mat4<float>& m);

}  // namespace VEK
