#include "vek/curves/detail/CubicInterpolation.h"

#include "vek/curves/detail/SpanBasis.h"

namespace VEK::Objects::detail {
namespace {

constexpr int kDegree = 3;

/// One equation of the system: before * P[i - 1] + own * P[i] + after * P[i + 1] = value.
template <class T>
struct Condition {
    T before, own, after;
    vec3<T> value;
};

template <class T>
Condition<T> FixedAt(const vec3<T>& point) {
    return {0, 1, 0, point};
}

/// The second derivative vanishes at an end when the two outermost differences of the control
/// points, each over its own stretch of knots, agree. `knot` points at the end's parameter, and
/// `inward` is the direction of the others.
template <class T>
Condition<T> NaturalEnd(const T* knot, int inward) {
    const T outer = knot[inward] - knot[0];
    const T inner = knot[inward + inward] - knot[0];
    const T innerShare = inner / (inner + outer);
    const T outerShare = outer / (inner + outer);
    return inward > 0 ? Condition<T>{innerShare, -1, outerShare, {}}
                      : Condition<T>{outerShare, -1, innerShare, {}};
}

/// At a simple knot only three basis functions are not zero.
template <class T>
Condition<T> PassingThrough(const vec3<T>& point, const T* knot) {
    T basis[kDegree + 1];
    EvaluateSpanBasis([knot](int i) { return knot[i]; }, kDegree + 1, *knot, 0, basis);
    return {basis[0], basis[1], basis[2], point};
}

}  // namespace

template <class T>
SplineArray<vec3<T>> InterpolateCubic(std::span<const vec3<T>> through, std::span<const T> knots,
                                      const vec3<T>* startTangent, const vec3<T>* endTangent) {
    const size_t n = through.size();
    const T* const u = knots.data() + kDegree;
    const vec3<T> first = through.front();
    const vec3<T> last = through.back();

    const auto atStart = [&] {
        if (startTangent) return FixedAt(first + (u[1] - u[0]) / kDegree * *startTangent);
        if (n == 2 && endTangent) return FixedAt(first + (last - first) / kDegree);
        return NaturalEnd(u, 1);
    };
    const auto atEnd = [&] {
        if (endTangent) return FixedAt(last - (u[n - 1] - u[n - 2]) / kDegree * *endTangent);
        return NaturalEnd(u + n - 1, -1);
    };

    // The elimination leaves P[i] = points[i] - factors[i] * P[i + 1].
    SplineArray<vec3<T>> points(n + 2);
    SplineArray<T> factors(n + 1);
    if (!points.IsOK() || !factors.IsOK()) return SplineArray<vec3<T>>::Failed();
    points[0] = first;
    points[n + 1] = last;

    for (size_t i = 1; i <= n; ++i) {
        const Condition<T> row = i == 1   ? atStart()
                                 : i == n ? atEnd()
                                          : PassingThrough(through[i - 1], u + i - 1);
        const T pivot = row.own - row.before * factors[i - 1];
        factors[i] = row.after / pivot;
        points[i] = (row.value - row.before * points[i - 1]) / pivot;
    }
    for (size_t i = n; i >= 1; --i) points[i] -= factors[i] * points[i + 1];
    return points;
}

template SplineArray<vec3<float>> InterpolateCubic(std::span<const vec3<float>>,
                                                   std::span<const float>, const vec3<float>*,
                                                   const vec3<float>*);
template SplineArray<vec3<double>> InterpolateCubic(std::span<const vec3<double>>,
                                                    std::span<const double>, const vec3<double>*,
                                                    const vec3<double>*);

}  // namespace VEK::Objects::detail
