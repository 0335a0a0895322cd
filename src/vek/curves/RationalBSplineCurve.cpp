/*
 * Adds weights to a B-spline by turning polynomial basis functions into rational ones. Each
 * function is multiplied by its weight and divided by the weighted sum of them all, and the
 * derivatives follow from the quotient rule in `RationalSlopes`. Both static derivative functions
 * end there, one with values from the caller, the other with values it works out at `t`.
 */
#include "vek/curves/RationalBSplineCurve.h"

#include <algorithm>
#include <numeric>

#include "vek/curves/detail/Knots.h"

namespace VEK::Objects {
namespace {

/// The derivatives of `count` rational basis functions; all arrays start at the first of them.
template <class T>
void RationalSlopes(int count, const T* weights, const T* values, const T* slopes, T* result) {
    const T sum = std::inner_product(values, values + count, weights, T(0));
    const T sumSlope = std::inner_product(slopes, slopes + count, weights, T(0));
    for (int i = 0; i < count; ++i) {
        // With weights 1 and 3, values 0.5 and 0.5 and slopes -1 and 1, both sums are 2 and the
        // results are -0.75 and 0.75. They cancel because the rational functions always add up to
        // 1.
        result[i] = sum == 0 ? 0 : weights[i] * (slopes[i] - values[i] * sumSlope / sum) / sum;
    }
}

}  // namespace

template <class T>
RationalBSplineCurve<T>::RationalBSplineCurve(int degree, const vec3<T>* points, int npts,
                                              EBSplineType type)
    : RationalBSplineCurve(degree, points, nullptr, npts, type) {}

template <class T>
RationalBSplineCurve<T>::RationalBSplineCurve(int degree, const vec3<T>* points, const T* weights,
                                              int npts, EBSplineType type)
    : BSplineCurve<T>(degree, points, npts, type), mWeights(detail::CopyOf(weights, npts, T(1))) {}

template <class T>
void RationalBSplineCurve<T>::SetPointsWeight(const T* weights, int n) {
    if (weights && n <= std::ssize(mWeights)) std::copy_n(weights, n, mWeights.begin());
}

template <class T>
void RationalBSplineCurve<T>::Initialize() {
    this->GenerateKnots();
}

template <class T>
vec3<T> RationalBSplineCurve<T>::EvaluatePosition(T t, int n,
                                                  ListOfPoints3D<T>& derivatives) const {
    return BSplineCurve<T>::EvaluatePosition(t, std::min(n, 1), derivatives);
}

template <class T>
void RationalBSplineCurve<T>::RationalBasis(int order, T t, int npts, const T* x, const T* h,
                                            T* r) {
    if (!h || !r || npts < 1) return;
    BSplineCurve<T>::Basis(order, t, npts, x, r);
    T* const values = r + 1;
    const T sum = std::inner_product(values, values + npts, h, T(0));
    // The values are overwritten in place, so the sum has to be complete first. Values 0.5 and 0.5
    // with weights 1 and 3 become 0.25 and 0.75.
    for (int i = 0; i < npts; ++i) values[i] = sum == 0 ? 0 : values[i] * h[i] / sum;
}

template <class T>
void RationalBSplineCurve<T>::RationalBasis(int npts, const T* h, const T* N, const T* d1, T* dr,
                                            T*) {
    if (h && N && d1 && dr && npts >= 1) RationalSlopes(npts, h, N + 1, d1 + 1, dr + 1);
}

template <class T>
void RationalBSplineCurve<T>::RationalBasis(int order, T t, int npts, const T* x, const T* h, T* dr,
                                            T*) {
    if (!h || !dr || npts < 1) return;
    const detail::SpanBasis<T> basis(detail::BasisOver(x, npts, order), t, 1);
    // Only the functions of the span around `t` are computed below, so the others need their zeros
    // first. If that span starts at function 2 and has 4 of them, `h[2 .. 5]` goes into `dr[3 ..
    // 6]`.
    std::fill_n(dr + 1, npts, T(0));
    RationalSlopes(basis.count, h + basis.first, basis.Row(0), basis.Row(1), dr + 1 + basis.first);
}

VEK_INSTANTIATE_PRECISIONS(RationalBSplineCurve);

}  // namespace VEK::Objects
