#pragma once

#include <span>

#include "vek/curves/detail/SpanBasis.h"
#include "vek/math/Vector.h"

namespace VEK::Objects::detail {

/// Turns a homogeneous point and its first `derivatives` derivatives along one parameter into
/// Cartesian ones: by the quotient rule when `rational`, where a weight of 0 gives zero vectors.
template <class T>
inline void ToCartesian(const vec4<T>* homogeneous, int derivatives, bool rational,
                        vec3<T>* cartesian) {
    static constexpr T kBinomials[][kMaxDerivative + 1] = {{1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}};
    const T weight = homogeneous[0].w;
    for (int n = 0; n <= derivatives; ++n) {
        vec3<T> result = homogeneous[n].xyz();
        if (rational) {
            for (int k = 1; k <= n; ++k) {
                result -= kBinomials[n][k] * homogeneous[k].w * cartesian[n - k];
            }
            result = weight == 0 ? vec3<T>() : result / weight;
        }
        cartesian[n] = result;
    }
}

/// A view of control points and their weights that yields homogeneous points. Unless there is one
/// weight for each point, the points are polynomial.
template <class T>
class WeightedPoints {
public:
    explicit WeightedPoints(std::span<const vec3<T>> points, std::span<const T> weights = {})
        : mPoints(points.data()),
          mWeights(weights.size() == points.size() ? weights.data() : nullptr) {}

    bool IsRational() const { return mWeights != nullptr; }

    /// The Cartesian control point, without its weight.
    const vec3<T>& Point(int i) const { return mPoints[i]; }

    vec4<T> operator()(int i) const {
        const T weight = mWeights ? mWeights[i] : 1;
        return {mPoints[i] * weight, weight};
    }

private:
    const vec3<T>* mPoints;
    const T* mWeights;
};

/// One derivative of a spline, given `homogeneous(n)` for its homogeneous derivative of order n.
template <int kDerivative, class T, class Homogeneous>
vec3<T> CartesianDerivative(bool rational, Homogeneous homogeneous) {
    if (!rational) return homogeneous(kDerivative).xyz();
    vec4<T> orders[kDerivative + 1];
    for (int n = 0; n <= kDerivative; ++n) orders[n] = homogeneous(n);
    vec3<T> cartesian[kDerivative + 1];
    ToCartesian(orders, kDerivative, true, cartesian);
    return cartesian[kDerivative];
}

/// A derivative of the curve with this basis and these control points; order 0 is its point.
template <int kDerivative, class T>
vec3<T> SplineDerivative(const KnotVector<T>& knots, const WeightedPoints<T>& points, T t) {
    const SpanBasis<T> basis(knots, t, kDerivative);
    return CartesianDerivative<kDerivative, T>(points.IsRational(),
                                               [&](int n) { return basis.Blend(n, points); });
}

/// The point of the curve with this basis and these control points, and its first `count`
/// derivatives (at most `kMaxDerivative`), from one evaluation of the basis: `cartesian[n]` is
/// what `SplineDerivative<n>` gives.
template <class T>
void SplineDerivatives(const KnotVector<T>& knots, const WeightedPoints<T>& points, T t, int count,
                       vec3<T>* cartesian) {
    const SpanBasis<T> basis(knots, t, count);
    if (!points.IsRational()) {  // the weights of 1 would change nothing
        for (int n = 0; n <= count; ++n) {
            cartesian[n] = basis.Blend(n, [&](int i) { return points.Point(i); });
        }
        return;
    }
    vec4<T> homogeneous[kMaxDerivative + 1];
    for (int n = 0; n <= count; ++n) homogeneous[n] = basis.Blend(n, points);
    ToCartesian(homogeneous, count, points.IsRational(), cartesian);
}

}  // namespace VEK::Objects::detail
