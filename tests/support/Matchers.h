#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <concepts>
#include <ostream>
#include <random>
#include <tuple>
#include <type_traits>

#include "vek/math/Matrix.h"
#include "vek/math/Vector.h"

namespace VEK {

template <AnyVector V>
void PrintTo(const V& v, std::ostream* out) {
    for (int i = 0; i < V::kSize; ++i)
        *out << (i == 0 ? "(" : ", ") << testing::PrintToString(v[i]);
    *out << ")";
}

template <class T, int N>
void PrintTo(const SquareMatrix<T, N>& m, std::ostream* out) {
    for (int row = 0; row < N; ++row) PrintTo(m.Row(row), out);
}

}  // namespace VEK

namespace VEK::Objects::Testing {

/// For `TYPED_TEST_SUITE`.
using Precisions = testing::Types<float, double>;

/// Whether no component differs by more than `tolerance`. Precisions may differ; NaN is near
/// nothing.
template <class A, class B>
bool IsNear(const A& a, const B& b, double tolerance) {
    if constexpr (std::is_arithmetic_v<A>) {
        const double p = a, q = b;
        return p == q || std::abs(p - q) <= tolerance;
    } else if constexpr (AnyVector<A>) {
        return all(componentwise([=](auto p, auto q) { return IsNear(p, q, tolerance); }, a, b));
    } else {
        for (int row = 0; row < A::RowVector::kSize; ++row) {
            if (!IsNear(a.Row(row), b.Row(row), tolerance)) return false;
        }
        return true;
    }
}

/// `EXPECT_THAT(actual, Near(expected, 1e-6))` for numbers, vectors and matrices.
MATCHER_P2(Near, expected, tolerance, "") { return IsNear(arg, expected, tolerance); }

/// `EXPECT_THAT(actual, Pointwise(Near(1e-6), expected))` for containers of them.
MATCHER_P(Near, tolerance, "") { return IsNear(std::get<0>(arg), std::get<1>(arg), tolerance); }

/// Random inputs that are the same in every run and with every standard library.
template <std::floating_point T = double>
class RandomSource {
public:
    explicit RandomSource(unsigned seed = 1) : mEngine(seed) {}

    T Number(double low, double high) {
        return static_cast<T>(low + (high - low) * std::ldexp(mEngine(), -32));
    }

    /// Both ends included.
    int Integer(int low, int high) { return low + static_cast<int>(mEngine() % (high - low + 1)); }

    /// In the cube that reaches `extent` from the origin along each axis.
    vec3<T> Point(double extent = 10) {
        return {Number(-extent, extent), Number(-extent, extent), Number(-extent, extent)};
    }

    /// A unit vector; all are equally likely.
    vec3<T> Direction() {
        for (;;) {
            const vec3<T> v = Point(1);
            if (length(v) > 0.1 && length(v) <= 1) return v / length(v);
        }
    }

private:
    std::mt19937 mEngine;
};

}  // namespace VEK::Objects::Testing
