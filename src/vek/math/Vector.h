#pragma once

#include <cmath>
#include <concepts>
#include <functional>
#include <type_traits>

#include "vek/math/Scalar.h"
#include "vek/platform/Export.h"

// The vectors are plain runs of components that start as zero. Precision never changes silently:
// write `vec3<float>(v)`. A comparison gives one bool a component, and as a condition it holds when
// all of them do.

namespace VEK {

template <class T>
struct VEK_API vec2 {
    using Scalar = T;
    static constexpr int kSize = 2;

    T x{}, y{};

    constexpr vec2() = default;
    constexpr vec2(T x, T y) : x(x), y(y) {}
    template <class U>
    constexpr explicit vec2(const vec2<U>& v) : x(static_cast<T>(v.x)), y(static_cast<T>(v.y)) {}

    constexpr T& operator[](int i) { return i == 0 ? x : y; }
    constexpr const T& operator[](int i) const { return i == 0 ? x : y; }

    constexpr explicit operator bool() const requires std::same_as<T, bool> { return x && y; }
};

template <class T>
struct VEK_API vec3 {
    using Scalar = T;
    static constexpr int kSize = 3;

    T x{}, y{}, z{};

    constexpr vec3() = default;
    constexpr vec3(T x, T y, T z) : x(x), y(y), z(z) {}
    template <class U>
    constexpr explicit vec3(const vec3<U>& v)
        : x(static_cast<T>(v.x)), y(static_cast<T>(v.y)), z(static_cast<T>(v.z)) {}

    constexpr T& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    constexpr const T& operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    constexpr explicit operator bool() const requires std::same_as<T, bool> { return x && y && z; }
};

/// A homogeneous point, or the plane x * X + y * Y + z * Z + w = 0.
template <class T>
struct VEK_API vec4 {
    using Scalar = T;
    static constexpr int kSize = 4;

    T x{}, y{}, z{}, w{};

    constexpr vec4() = default;
    constexpr vec4(T x, T y, T z, T w) : x(x), y(y), z(z), w(w) {}
    constexpr vec4(const vec3<T>& v, T w) : x(v.x), y(v.y), z(v.z), w(w) {}
    template <class U>
    constexpr explicit vec4(const vec4<U>& v) : vec4(vec3<T>(v.xyz()), static_cast<T>(v.w)) {}

    constexpr vec3<T> xyz() const { return {x, y, z}; }

    constexpr T& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    constexpr const T& operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

    constexpr explicit operator bool() const requires std::same_as<T, bool> {
        return x && y && z && w;
    }
};

/// Any `vec2`, `vec3` or `vec4`.
template <class V>
concept AnyVector = std::same_as<V, vec2<typename V::Scalar>> ||
    std::same_as<V, vec3<typename V::Scalar>> || std::same_as<V, vec4<typename V::Scalar>>;

/// The vector of what `f` makes of the operands' x components, their y components, and so on.
template <class F, class T, class... U>
constexpr auto componentwise(F f, const vec2<T>& first, const vec2<U>&... rest) {
    return vec2(f(first.x, rest.x...), f(first.y, rest.y...));
}
template <class F, class T, class... U>
constexpr auto componentwise(F f, const vec3<T>& first, const vec3<U>&... rest) {
    return vec3(f(first.x, rest.x...), f(first.y, rest.y...), f(first.z, rest.z...));
}
template <class F, class T, class... U>
constexpr auto componentwise(F f, const vec4<T>& first, const vec4<U>&... rest) {
    return vec4(f(first.x, rest.x...), f(first.y, rest.y...), f(first.z, rest.z...),
                f(first.w, rest.w...));
}

// Vector with vector, component by component.

template <AnyVector V>
constexpr V operator-(const V& v) {
    return componentwise(std::negate(), v);
}
template <AnyVector V>
constexpr V operator+(const V& a, const V& b) {
    return componentwise(std::plus(), a, b);
}
template <AnyVector V>
constexpr V operator-(const V& a, const V& b) {
    return componentwise(std::minus(), a, b);
}
template <AnyVector V>
constexpr V operator*(const V& a, const V& b) {
    return componentwise(std::multiplies(), a, b);
}
template <AnyVector V>
constexpr V& operator+=(V& a, const V& b) {
    return a = a + b;
}
template <AnyVector V>
constexpr V& operator-=(V& a, const V& b) {
    return a = a - b;
}

/// Exact: 0 equals -0, and NaN equals nothing.
template <AnyVector V>
constexpr auto operator==(const V& a, const V& b) {
    return componentwise(std::equal_to(), a, b);
}

template <AnyVector V>
requires std::same_as<typename V::Scalar, bool>
constexpr bool all(const V& v) { return static_cast<bool>(v); }

// Vector with scalar. The scalar is converted to the type of the components.

template <AnyVector V>
constexpr V operator+(const V& v, typename V::Scalar s) {
    return componentwise([s](auto c) { return c + s; }, v);
}
template <AnyVector V>
constexpr V operator-(const V& v, typename V::Scalar s) {
    return componentwise([s](auto c) { return c - s; }, v);
}
template <AnyVector V>
constexpr V operator*(const V& v, typename V::Scalar s) {
    return componentwise([s](auto c) { return c * s; }, v);
}
template <AnyVector V>
constexpr V operator*(typename V::Scalar s, const V& v) {
    return v * s;
}
template <AnyVector V>
constexpr V operator/(const V& v, typename V::Scalar s) {
    return componentwise([s](auto c) { return c / s; }, v);
}
template <AnyVector V>
constexpr V& operator*=(V& v, typename V::Scalar s) {
    return v = v * s;
}
template <AnyVector V>
constexpr V& operator/=(V& v, typename V::Scalar s) {
    return v = v / s;
}

// Float with double: worked in double, then rounded to the type of the left operand.

template <class T, class U>
concept MixedPrecision = std::floating_point<T> && std::floating_point<U> && !std::same_as<T, U>;

template <class T, MixedPrecision<T> U>
constexpr vec3<T> operator-(const vec3<T>& a, const vec3<U>& b) {
    return vec3<T>(vec3<double>(a) - vec3<double>(b));
}
template <class T, MixedPrecision<T> U>
constexpr vec3<T> operator*(const vec3<T>& a, const vec3<U>& b) {
    return vec3<T>(vec3<double>(a) * vec3<double>(b));
}

// Sums, products and lengths.

template <class T>
constexpr T componentSum(const vec2<T>& v) {
    return v.x + v.y;
}
template <class T>
constexpr T componentSum(const vec3<T>& v) {
    return v.x + v.y + v.z;
}
template <class T>
constexpr T componentSum(const vec4<T>& v) {
    return v.x + v.y + v.z + v.w;
}

template <AnyVector V>
constexpr auto dot(const V& a, const V& b) {
    return componentSum(a * b);
}
template <class T, MixedPrecision<T> U>
constexpr T dot(const vec3<T>& a, const vec3<U>& b) {
    return componentSum(a * b);
}

template <class T>
constexpr vec3<T> cross(const vec3<T>& a, const vec3<T>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <AnyVector V>
constexpr auto lengthSquared(const V& v) {
    return dot(v, v);
}
template <AnyVector V>
auto length(const V& v) {
    return std::sqrt(lengthSquared(v));
}

/// The unit vector along `v`. A vector whose squared length is 0 comes back unchanged.
template <std::floating_point T>
[[nodiscard]] vec3<T> NormalizeVec3(const vec3<T>& v) {
    const T squared = lengthSquared(v);
    return squared == 0 ? v : v * InverseSqrt(squared);
}

template <AnyVector V>
V abs(const V& v) {
    return componentwise([](auto c) { return std::abs(c); }, v);
}

/// The point at `t` on the line through `a` and `b`: exactly `a` at 0 and exactly `b` at 1.
template <AnyVector V>
constexpr V lerp(const V& a, const V& b, typename V::Scalar t) {
    return componentwise([t](auto p, auto q) { return std::lerp(p, q, t); }, a, b);
}

/// The smaller of each pair of components; that of `a` where either is NaN.
template <AnyVector V>
constexpr V componentMin(const V& a, const V& b) {
    return componentwise([](auto p, auto q) { return q < p ? q : p; }, a, b);
}

/// The larger of each pair of components; that of `a` where either is NaN.
template <AnyVector V>
constexpr V componentMax(const V& a, const V& b) {
    return componentwise([](auto p, auto q) { return q > p ? q : p; }, a, b);
}

/// The components in another order: `swizzle<3, 0, 1, 2>(v)` is (w, x, y, z).
template <int X, int Y, int Z, int W, class T>
constexpr vec4<T> swizzle(const vec4<T>& v) {
    return {v[X], v[Y], v[Z], v[W]};
}

}  // namespace VEK
