#pragma once

#include <algorithm>
#include <span>

#include "vek/curves/BSplineCurve.h"
#include "vek/curves/detail/SpanBasis.h"

// The knot arrays of B-spline curves and surfaces, which start at index 1.

namespace VEK::Objects::detail {

/// Room for the knots of `count` control points, all 0; none when the numbers make no spline.
template <class T>
SplineArray<T> ZeroKnots(int count, int order) {
    return SplineArray<T>(IsPlausibleOrder(order, count) ? ArraySize(i64{count} + order + 1) : 0);
}

/// Fills `x[1 .. count + order]`, and `x[1]` at least. An unknown type writes nothing.
template <class T>
void FillKnots(typename BSplineCurve<T>::EBSplineType type, int count, int order, T* x) {
    using Spline = BSplineCurve<T>;
    const bool open = type == Spline::kOpen;
    if (!x || !(open || type == Spline::kPeriodic || type == Spline::kUniform)) return;
    i64 knot = 0;
    x[1] = 0;
    for (i64 i = 2; i <= i64{count} + order; ++i) {
        if (!open || (order < i && i - 2 < count)) ++knot;
        x[i] = static_cast<T>(knot);
    }
}

template <class T>
SplineArray<T> GeneratedKnots(typename BSplineCurve<T>::EBSplineType type, int count, int order) {
    SplineArray<T> knots = ZeroKnots<T>(count, order);
    if (!knots.empty()) FillKnots(type, count, order, knots.data());
    return knots;
}

template <class T>
KnotVector<T> BasisOver(const SplineArray<T>& knots, int count, int order) {
    return knots.empty() ? KnotVector<T>()
                         : KnotVector<T>(std::span(knots).subspan(1), count, order);
}

/// The same over a caller's array, which may be null.
template <class T>
KnotVector<T> BasisOver(const T* x, int count, int order) {
    const size_t size = ArraySize(i64{count} + order);
    return x ? KnotVector<T>({x + 1, size}, count, order) : KnotVector<T>();
}

/// Writes one derivative of all `count` functions to `out[1 .. count]`.
template <class T>
void Spread(const BasisWindow<T>& basis, int derivative, int count, T* out) {
    std::fill_n(out + 1, count, T(0));
    std::copy_n(basis.Row(derivative), basis.count, out + 1 + basis.first);
}

}  // namespace VEK::Objects::detail
