/*
 * Evaluates Bezier curves as splines over the Bernstein knots, and searches them for the point
 * nearest to a target. The position and derivative methods share one template, which gives zero
 * outside the interval. The search calls those methods too: it cuts the interval into stretches,
 * bisects those in which the distance stops shrinking, and keeps the best candidate.
 */
#include "vek/curves/BezierCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <typeinfo>

#include "vek/curves/detail/Homogeneous.h"

namespace VEK::Objects {
namespace {

/// A curve has no more local nearest points than control points; this many stretches for each keep
/// them apart.
constexpr int kStretchesPerControlPoint = 32;

/// Where `holds`, which is true at `before` and false at `after`, stops being true.
template <class T, class Predicate>
T Bisect(T before, T after, Predicate holds) {
    // One halving for each binary digit of `T`, 24 for `float` and 53 for `double`, so the bracket
    // shrinks to about the precision of its first width.
    for (int digit = 0; digit < std::numeric_limits<T>::digits; ++digit) {
        const T middle = std::midpoint(before, after);
        (holds(middle) ? before : after) = middle;
    }
    // If the predicate holds at each middle, `after` has never moved. That is how a curve still
    // approaching at its last parameter yields exactly that end.
    return after;
}

}  // namespace

// The point count is made in 64 bits, so the largest `int` degree does not overflow when 1 is
// added.
template <class T>
BezierCurve<T>::BezierCurve(int degree, const vec3<T>* points)
    : CurveSegment<T>(degree, detail::CopyOf(points, detail::ArraySize(i64{degree} + 1))) {}

template <class T>
SBox3 BezierCurve<T>::BoundingBox() const {
    return this->ControlPolygonBox();
}

template <class T>
bool BezierCurve<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                  const ListOfInts& counts, const APrimitiveContext* ctx) const {
    return this->SampleStrip(0, 1, vb, ib, counts, ctx);
}

template <class T>
vec3<double> BezierCurve<T>::GeometryOffset() const {
    return this->FirstControlPoint();
}

template <class T>
template <int kDerivative>
vec3<T> BezierCurve<T>::Derivative(T t) const {
    const ParamInterval<T> interval = this->Interval();
    // The interval only limits `t` and does not rescale it. Over 0.25 to 0.75, a `t` of 0.1 gives
    // zero and 0.5 is still the middle of the whole curve.
    if (t < interval.Lower() || t > interval.Upper()) return {};
    return detail::SplineDerivative<kDerivative>(
        detail::KnotVector<T>::Bernstein(this->PointCount()),
        detail::WeightedPoints<T>(this->mControlPoints), t);
}

template <class T>
vec3<T> BezierCurve<T>::EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const {
    // A derived class may have derivatives of its own.
    if (typeid(*this) != typeid(BezierCurve)) {
        return CurveSegment<T>::EvaluatePosition(t, n, derivatives);
    }
    vec3<T> orders[3] = {};
    const ParamInterval<T> interval = this->Interval();
    if (t >= interval.Lower() && t <= interval.Upper()) {
        detail::SplineDerivatives(detail::KnotVector<T>::Bernstein(this->PointCount()),
                                  detail::WeightedPoints<T>(this->mControlPoints), t,
                                  std::clamp(n, 0, 2), orders);
    }
    return this->Evaluated(orders, n, derivatives);
}

template <class T>
vec3<T> BezierCurve<T>::Position(T t) const {
    return Derivative<0>(t);
}

template <class T>
vec3<T> BezierCurve<T>::PositionD(T t) const {
    return Derivative<1>(t);
}

template <class T>
vec3<T> BezierCurve<T>::PositionDD(T t) const {
    return Derivative<2>(t);
}

template <class T>
vec3<T> BezierCurve<T>::PositionDDD(T t) const {
    return Derivative<3>(t);
}

template <class T>
T BezierCurve<T>::Curvature(T t) const {
    return this->CurvatureFromDerivatives(t);
}

template <class T>
void BezierCurve<T>::ClosestPointTo(const vec3<T>& point, vec3<T>& closest) const {
    // The dot product below is half the slope of the squared distance, so its sign tells approach
    // from retreat. On a line along x with speed 10 and a target at 4, it is -10 at x = 3 and +10
    // at x = 5. Doubles keep the squares of large `float` coordinates from overflowing.
    const vec3<double> target(point);
    const auto away = [&](T t) { return vec3<double>(Position(t)) - target; };
    // Standing still counts as approaching, so that a start without speed hides no minimum.
    const auto approaches = [&](T t) { return dot(away(t), vec3<double>(PositionD(t))) <= 0; };

    const ParamInterval<T> interval = this->Interval();
    // Starts with the upper end, and the lower end is considered next, so the answer is never
    // worse than either end. On a tie the earlier candidate stays.
    T best = interval.Upper();
    const auto consider = [&](T t) {
        if (lengthSquared(away(t)) < lengthSquared(away(best))) best = t;
    };

    // A cubic has 4 control points and so gets 128 stretches.
    const i64 stretches = i64{kStretchesPerControlPoint} * this->PointCount();
    T start = interval.Lower();
    consider(start);
    for (i64 i = 1; i <= stretches; ++i) {
        // At the last `i` the fraction is exactly 1, for which `std::lerp` returns the upper bound
        // itself, without rounding.
        const T end = std::lerp(interval.Lower(), interval.Upper(), static_cast<T>(i) / stretches);
        // Nor may an end without speed hide one.
        if (approaches(start) && (i == stretches || !approaches(end))) {
            consider(Bisect(start, end, approaches));
        }
        // Neighbouring stretches share the very same border value, so no turning point can slip
        // between them.
        start = end;
    }
    closest = Position(best);
}

VEK_INSTANTIATE_PRECISIONS(BezierCurve);

}  // namespace VEK::Objects
