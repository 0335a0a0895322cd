/*
 * Evaluates B-spline curves by pairing a knot vector with the control points and handing both to
 * the spline helpers in `detail`. The public constructors store the points first and then call
 * `GenerateKnots`, because the knots follow from the type, the point count and the order.
 * Evaluation and sampling build a basis view over `mKnots` on each call, so a change to any of
 * those three needs new knots before the next one. `Weights()` is the hook that lets a derived
 * class send its own weights through the same path.
 */
#include "vek/curves/BSplineCurve.h"

#include <algorithm>
#include <typeinfo>

#include "vek/curves/RationalBSplineCurve.h"
#include "vek/curves/detail/Homogeneous.h"
#include "vek/curves/detail/Knots.h"

namespace VEK::Objects {
namespace {

constexpr int kDefaultDegree = 3;

/// Over open knots one apart, the derivative at an end is the degree times the polygon's end leg.
template <class T>
detail::SplineArray<vec3<T>> PolygonWithEndTangents(int degree, const vec3<T>* points, int count,
                                                    const vec3<T>& start, const vec3<T>& end) {
    // Two more places than input points, one beside each end. The sum is made in 64 bits, so a
    // count near the top of `int` cannot overflow.
    detail::SplineArray<vec3<T>> polygon(detail::ArraySize(i64{count} + 2));
    if (count < 1 || polygon.empty()) return polygon;
    if (points) std::copy_n(points, count, polygon.begin() + 1);
    // The ends are copied outward before their neighbours move, so the curve still ends at the
    // given points. With degree 3, points 0 and 6 on a line and both tangents 3, the polygon
    // becomes 0, 1, 5, 6: each end leg is 1, and 3 times 1 is the tangent.
    polygon[0] = polygon[1];
    polygon[count + 1] = polygon[count];
    polygon[1] += start / std::max(degree, 1);
    polygon[count] -= end / std::max(degree, 1);
    return polygon;
}

}  // namespace

// Makes no knots. A derived class that starts here sets its points and order first and then calls
// `GenerateKnots`.
template <class T>
BSplineCurve<T>::BSplineCurve() : CurveSegment<T>(kDefaultDegree, {}) {}

template <class T>
BSplineCurve<T>::BSplineCurve(int degree, const vec3<T>* points, int npts, EBSplineType type)
    : CurveSegment<T>(degree, detail::CopyOf(points, npts)), mType(type) {
    GenerateKnots();
}

template <class T>
BSplineCurve<T>::BSplineCurve(int degree, const vec3<T>* points, int npts, EBSplineType type,
                              const vec3<T>& startTangent, const vec3<T>& endTangent)
    : CurveSegment<T>(degree,
                      PolygonWithEndTangents(degree, points, npts, startTangent, endTangent)),
      mType(type) {
    // `PointCount()` already includes the two added points here, so the knots fit `npts + 2`.
    GenerateKnots();
}

template <class T>
void BSplineCurve<T>::Knot(int n, int order, T* x) const {
    detail::FillKnots(mType, n, order, x);
}

template <class T>
void BSplineCurve<T>::GenerateKnots() {
    mKnots = detail::GeneratedKnots<T>(mType, this->PointCount(), this->mOrder);
}

template <class T>
SBox3 BSplineCurve<T>::BoundingBox() const {
    return this->ControlPolygonBox();
}

template <class T>
bool BSplineCurve<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                   const ListOfInts& counts, const APrimitiveContext* ctx) const {
    const auto basis = detail::BasisOver(mKnots, this->PointCount(), this->mOrder);
    return this->SampleStrip(basis.DomainStart(), basis.DomainEnd(), vb, ib, counts, ctx);
}

template <class T>
vec3<double> BSplineCurve<T>::GeometryOffset() const {
    return this->FirstControlPoint();
}

template <class T>
template <int kDerivative>
vec3<T> BSplineCurve<T>::Derivative(T t) const {
    if (!HasArrays()) return {};
    return detail::SplineDerivative<kDerivative>(
        detail::BasisOver(mKnots, this->PointCount(), this->mOrder),
        detail::WeightedPoints<T>(this->mControlPoints, Weights()), t);
}

template <class T>
vec3<T> BSplineCurve<T>::EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const {
    // A class derived from these may have derivatives of its own.
    const std::type_info& type = typeid(*this);
    // Compares the dynamic type exactly, so even a subclass that overrides nothing takes the base
    // class route.
    if (type != typeid(BSplineCurve) && type != typeid(RationalBSplineCurve<T>)) {
        return CurveSegment<T>::EvaluatePosition(t, n, derivatives);
    }
    // These stay zero without arrays. There are three slots because `n` is clamped: 5 computes up
    // to the second derivative and -1 only the point, while `Evaluated` still receives `n` as it
    // came.
    vec3<T> orders[3] = {};
    if (HasArrays()) {
        detail::SplineDerivatives(detail::BasisOver(mKnots, this->PointCount(), this->mOrder),
                                  detail::WeightedPoints<T>(this->mControlPoints, Weights()), t,
                                  std::clamp(n, 0, 2), orders);
    }
    return this->Evaluated(orders, n, derivatives);
}

template <class T>
vec3<T> BSplineCurve<T>::Position(T t) const {
    return Derivative<0>(t);
}

template <class T>
vec3<T> BSplineCurve<T>::PositionD(T t) const {
    return Derivative<1>(t);
}

template <class T>
vec3<T> BSplineCurve<T>::PositionDD(T t) const {
    return Derivative<2>(t);
}

template <class T>
vec3<T> BSplineCurve<T>::PositionDDD(T t) const {
    return Derivative<3>(t);
}

template <class T>
T BSplineCurve<T>::Curvature(T t) const {
    return this->CurvatureFromDerivatives(t);
}

template <class T>
void BSplineCurve<T>::Basis(int order, T t, int npts, const T* x, T* N) {
    if (!N) return;
    detail::Spread(detail::SpanBasis<T>(detail::BasisOver(x, npts, order), t, 0), 0, npts, N);
}

template <class T>
void BSplineCurve<T>::Basis(int order, T t, int npts, const T* x, T* N, unsigned nCapacity, T* d1,
                            unsigned d1Capacity, T* d2, unsigned d2Capacity) {
    // The highest derivative asked for decides the work: `d2` alone still computes up to the
    // second.
    const detail::SpanBasis<T> basis(detail::BasisOver(x, npts, order), t, d2 ? 2 : d1 ? 1 : 0);
    const i64 knotCount = i64{npts} + std::max(order, 0);
    const auto write = [&](int derivative, T* out, i64 capacity) {
        if (!out) return;
        // Zeros come first, so a short buffer ends up defined and never overrun. With 4 points of
        // order 4 `knotCount` is 8: a capacity of 8 gets zeros only, and 9 is the first to receive
        // values.
        std::fill_n(out, std::min(capacity, knotCount), T(0));
        if (capacity > knotCount) detail::Spread(basis, derivative, npts, out);
    };
    write(0, N, nCapacity);
    write(1, d1, d1Capacity);
    write(2, d2, d2Capacity);
}

VEK_INSTANTIATE_PRECISIONS(BSplineCurve);

}  // namespace VEK::Objects
