/*
 * Checks the column-major matrices and their kernels against hand-worked points, the identity and
 * a slow reference. RandomMatrix supplies inputs that can be inverted, and GaussJordanInverse
 * works out their inverses in long double by a separate method. Further tests pin down the order
 * of multiplication, kernels whose output is also their operand, and the result for a singular
 * matrix.
 */
#include "vek/math/Matrix.h"

#include <array>
#include <cmath>
#include <utility>

#include "support/Matchers.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

static_assert(sizeof(mat4<float>) == 64 && sizeof(mat3<double>) == 72);
static_assert(mat4<double>::Translation({5, 6, 7}).elements[13] == 6);

/// Every element is in use, and a heavy diagonal keeps it far from singular.
template <class Matrix>
Matrix RandomMatrix(RandomSource<float>& random) {
    // Diagonal elements end up between 4 and 6 and the others within 1 of zero, so even in a 4 by
    // 4 matrix the diagonal outweighs the other three of its column together.
    Matrix m = Matrix::Identity() * 5;
    for (float& element : m.elements) element += random.Number(-1, 1);
    return m;
}

TEST(Matrices, TheRightOperandAppliesFirst) {
    const auto move = mat4<float>::Translation({5, 6, 7});
    const auto stretch = mat4<float>::Scaling({2, 3, 4});
    mat4<float> out;
    // (1, 1, 1) is stretched to (2, 3, 4) and then moved to (7, 9, 11). The order is the reverse
    // of that in ADevMatrix::Multiply.
    EXPECT_EQ(Mat4Multiply(out, move, stretch) * vec4<float>(1, 1, 1, 1), vec4<float>(7, 9, 11, 1));

    const mat3<double> turn({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    const vec3<double> x(1, 0, 0);
    // The image of x is the first column; with the vector on the left, x meets each column in a
    // dot product, as if the matrix were transposed.
    EXPECT_EQ(turn * x, vec3<double>(0, 1, 0));
    EXPECT_EQ(x * turn, vec3<double>(0, -1, 0));
    EXPECT_EQ((turn * mat3<double>::Scaling({2, 3, 4})) * x, vec3<double>(0, 2, 0));
}

TEST(Matrices, TimesTheInverseIsTheIdentity) {
    RandomSource<float> random;
    for (int i = 0; i < 200; ++i) {
        const auto m = RandomMatrix<mat4<float>>(random);
        mat4<float> out;
        EXPECT_THAT(Mat4Inverse(out, m) * m, Near(mat4<float>::Identity(), 1e-5));
        EXPECT_THAT(transpose(Mat4InverseTranspose(out, m)) * m,
                    Near(mat4<float>::Identity(), 1e-5));
        const auto small = RandomMatrix<mat3<float>>(random);
        EXPECT_THAT(inverse(small) * small, Near(mat3<float>::Identity(), 1e-5));
    }
}

/// The inverse by Gauss-Jordan elimination with partial pivoting, in long double.
template <int N, class Matrix>
std::array<long double, N * N> GaussJordanInverse(const Matrix& m) {
    long double a[N][2 * N] = {};
    for (int i = 0; i < N; ++i) {
        // m[i] is a column, so the array holds the transpose. Inverting that gives the transposed
        // inverse, whose rows are the columns that callers compare with.
        for (int j = 0; j < N; ++j) a[i][j] = m[i][j];
        a[i][N + i] = 1;
    }
    for (int column = 0; column < N; ++column) {
        int pivot = column;
        for (int i = column + 1; i < N; ++i) {
            if (std::fabs(a[i][column]) > std::fabs(a[pivot][column])) pivot = i;
        }
        std::swap(a[pivot], a[column]);
        for (int i = 0; i < N; ++i) {
            if (i == column) continue;
            // Taken before the loop, which turns a[i][column] itself to zero.
            const long double factor = a[i][column] / a[column][column];
            for (int j = 0; j < 2 * N; ++j) a[i][j] -= factor * a[column][j];
        }
    }
    std::array<long double, N * N> inverse;
    for (int i = 0; i < N; ++i) {
        // The rows were never scaled, so each is divided by its pivot only now.
        for (int j = 0; j < N; ++j) inverse[N * i + j] = a[i][N + j] / a[i][i];
    }
    return inverse;
}

TEST(Matrices, InversesAndProductsMatchTheTextbookForms) {
    RandomSource<float> random;
    for (int round = 0; round < 100; ++round) {
        const auto m = RandomMatrix<mat4<float>>(random), other = RandomMatrix<mat4<float>>(random);
        const auto expected = GaussJordanInverse<4>(m);
        mat4<float> inverted, inverseTranspose;
        Mat4Inverse(inverted, m);
        Mat4InverseTranspose(inverseTranspose, m);
        const mat4<float> product = m * other;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_NEAR(inverted[i][j], expected[4 * i + j], 1e-6);
                EXPECT_NEAR(inverseTranspose[j][i], expected[4 * i + j], 1e-6);
                long double sum = 0;  // the map that applies `other` first
                for (int k = 0; k < 4; ++k) sum += other[i][k] * static_cast<long double>(m[k][j]);
                EXPECT_NEAR(product[i][j], sum, 1e-4);
            }
        }
        const auto small = mat3<double>(RandomMatrix<mat3<float>>(random));
        const auto expectedSmall = GaussJordanInverse<3>(small);
        const mat3<double> smallInverse = inverse(small);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(smallInverse.elements[i], expectedSmall[i], 1e-15);
    }
}

TEST(Matrices, KernelsMayOverwriteTheirOperand) {
    RandomSource<float> random;
    const auto m = RandomMatrix<mat4<float>>(random);
    // Output and operand are one object here, so a kernel that stored an element before reading
    // all it needs would differ from the result written apart.
    for (const auto kernel : {Mat4Transpose, Mat4Inverse, Mat4InverseTranspose}) {
        mat4<float> inPlace = m, apart;
        EXPECT_EQ(kernel(inPlace, inPlace), kernel(apart, m));
    }
    mat4<float> square = m;
    EXPECT_EQ(Mat4Multiply(square, square, square), m * m);
}

TEST(Matrices, ASingularMatrixHasNoFiniteInverse) {
    mat4<float> out;
    // The determinant is zero. Elements with a zero cofactor must come out as NaN, not as a finite
    // 0 that could pass for a real value.
    for (const float element : Mat4Inverse(out, mat4<float>::Scaling({1, 0, 1})).elements) {
        EXPECT_FALSE(std::isfinite(element));
    }
}

}  // namespace
}  // namespace VEK::Objects
