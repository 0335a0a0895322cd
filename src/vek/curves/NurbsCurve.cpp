/*
 * Builds NURBS curves from given control points or by cubic interpolation, then evaluates and
 * samples them span by span. The constructors that build a shape fill `mShape`, call FinishShape()
 * to find the usable knot range, and only then setNaturalInterval(), which reads that range. To
 * evaluate, a periodic parameter is wrapped, its span is loaded into an EvalDataNurbCrv, and de
 * Boor's algorithm or a power basis gives the point. Const methods reuse the span cached in
 * `mStorage`, so threads must not evaluate one curve through it at once; Evaluate() keeps its span
 * in the caller's data instead.
 */
#include "vek/curves/NurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "vek/curves/detail/AdaptiveSampler.h"
#include "vek/curves/detail/CubicInterpolation.h"
#include "vek/curves/detail/SpanBasis.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

constexpr int kCubic = 3;

/// How far inside the domain a parameter beyond it looks for its span.
constexpr double kDomainInset = 1e-8;

/// How far a periodic parameter may pass an end, relative to that end, before it is wrapped.
constexpr double kWrapSlack = 5e-14;

template <class T>
T ParameterStep(KnotParameterization parameterization, const vec3<T>& from, const vec3<T>& to) {
    // Measured in double, so that squaring large float coordinates does not overflow.
    const double chord = length(vec3<double>(to) - vec3<double>(from));
    switch (parameterization) {
        case kChordLengthKnots: return static_cast<T>(chord);
        case kCentripetalKnots: return static_cast<T>(std::sqrt(chord));
        // Uniform knots still answer 0 for a repeated point, which lets Parameterize() drop it.
        default: return chord > 0 ? 1 : 0;
    }
}

/// Moves the points that differ from their predecessor to the front, writes their parameters, and
/// answers their number. A point too close to move the parameter counts as a repeat.
template <class T>
size_t Parameterize(KnotParameterization parameterization, std::span<vec3<T>> points, T* u) {
    // `last` is the index of the last point kept, and each point is measured from that one. With
    // chord lengths, (0, 0, 0), (3, 4, 0), (3, 4, 0), (3, 4, 12) give the steps 5, 0 and 12: the
    // repeat is dropped, `u` becomes 0, 5, 17 and the answer is 3. There must be at least one
    // point, and `u` needs room for all of them.
    size_t last = 0;
    u[0] = 0;
    for (const vec3<T>& point : points.subspan(1)) {
        const T next = u[last] + ParameterStep(parameterization, points[last], point);
        // Written as a negation so that a NaN is skipped too.
        if (!(next > u[last] && std::isfinite(next))) continue;
        points[++last] = point;
        u[last] = next;
    }
    return last + 1;
}

/// The knots of a cubic that is clamped at the first and the last of `n` parameters.
template <class T>
detail::SplineArray<T> ClampedKnots(const T* u, size_t n) {
    // Everything starts as the last parameter, so only the front and the middle remain to be
    // written. The parameters 0, 1, 3 become 0, 0, 0, 0, 1, 3, 3, 3, 3: n + 6 knots, which call
    // for n + 2 control points.
    detail::SplineArray<T> knots(n + kCubic + kCubic, u[n - 1]);
    if (!knots.IsOK()) return knots;
    std::fill_n(knots.begin(), kCubic, u[0]);
    std::copy_n(u, n, knots.begin() + kCubic);
    return knots;
}

/// `count` elements that start over when the `given` ones run out; zeros when there are none.
template <class Element>
detail::SplineArray<Element> CyclicCopy(const Element* elements, int given, int count) {
    detail::SplineArray<Element> copy(std::max(count, 0));
    if (!elements || given < 1) return copy;
    // Three given elements and a count of 5 yield elements 0, 1, 2, 0, 1.
    for (size_t i = 0; i < copy.size(); ++i) copy[i] = elements[i % given];
    return copy;
}

/// A little way from the domain's end `*end` towards `*last`. Where so little is lost in rounding,
/// half-way to the next knot that differs.
template <class T, class Iterator>
T StepInside(Iterator end, Iterator last, T inset) {
    // `inset` is negative when the iterators run backwards from the upper end. In float, 1 - 1e-8
    // rounds back to 1, so with the knots 0, 0, 0, 0, 1, 1, 1, 1 the answer at the upper end is
    // 0.5.
    if (*end + inset != *end) return *end + inset;
    const auto other = std::find_if(end, last, [end](T knot) { return knot != *end; });
    return other == last ? *end : (*end + *other) / 2;
}

/// Holds a flag up for as long as it lives.
class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : mFlag(flag) { mFlag = true; }
    // Lowers the flag whatever it was before, so two of these must not overlap on one flag.
    ~RaisedFlag() { mFlag = false; }

    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;

private:
    bool& mFlag;
};

}  // namespace

template <class T>
NurbsCurve<T>::NurbsCurve(int degree, int numControlPoints, const vec3<T>* points, int numKnots,
                          const T* knots, bool rational, const T* weights, T tolerance) {
    mShape.degree = degree;
    mShape.rational = rational;
    // A curve counts as periodic by its numbers alone: as many control points as knots, or one
    // fewer. The subtraction is done in 64 bits so that no `numKnots` can overflow it.
    mShape.periodic = numControlPoints == numKnots || numControlPoints == i64{numKnots} - 1;
    mShape.tolerance = tolerance;
    // A periodic curve stores one point per knot. With 5 control points and 6 knots, the sixth
    // stored point repeats the first.
    const int stored = mShape.periodic ? numKnots : numControlPoints;
    mShape.points = CyclicCopy(points, numControlPoints, stored);
    mShape.knots = detail::CopyOf(knots, numKnots);
    if (rational) mShape.weights = CyclicCopy(weights, numControlPoints, stored);
    FinishShape();
    // Points are stored multiplied by their weights, which BoundingBox() has to divide out again.
    // This must follow FinishShape(): if an array failed, that empties the weights and the loop
    // does not run.
    for (size_t i = 0; i < mShape.weights.size(); ++i) mShape.points[i] *= mShape.weights[i];
    setNaturalInterval();
}

template <class T>
NurbsCurve<T>::NurbsCurve(int numPoints, const vec3<T>* points,
                          KnotParameterization parameterization, const vec3<T>* startTangent,
                          const vec3<T>* endTangent, T tolerance) {
    mShape.degree = kCubic;
    mShape.tolerance = tolerance;
    if (points && numPoints > 0) {
        Interpolate(std::span(points, numPoints), parameterization, startTangent, endTangent);
    }
    FinishShape();
    setNaturalInterval();
}

template <class T>
NurbsCurve<T>::NurbsCurve(const NurbsCurve& other)
    : Curve<T>(other), mShape(other.mShape), mMultiEval(other.mMultiEval) {
    // The copied arrays may have failed to allocate even where those of `other` had not, so the
    // domain is worked out anew. The cached span is not taken along.
    FinishShape();
}

template <class T>
NurbsCurve<T>& NurbsCurve<T>::operator=(const NurbsCurve& other) {
    if (this == &other) return *this;
    // Copied aside first, so that an exception leaves the curve as it was.
    mShape = Shape(other.mShape);
    FinishShape();
    Curve<T>::operator=(other);
    mMultiEval = other.mMultiEval;
    // The cached span was loaded from the old shape and may have another order.
    FreeCurrentStorage();
    return *this;
}

template <class T>
void NurbsCurve<T>::Interpolate(std::span<const vec3<T>> points,
                                KnotParameterization parameterization, const vec3<T>* startTangent,
                                const vec3<T>* endTangent) {
    using Points = detail::SplineArray<vec3<T>>;
    Points through = detail::CopyOf(points.data(), static_cast<int>(points.size()));
    detail::SplineArray<T> u(points.size());
    // Marked as failed up front, so that an early return below reaches FinishShape() as a failure
    // and not as a curve without points.
    mShape.points = Points::Failed();
    if (!through.IsOK() || !u.IsOK()) return;

    const size_t n = Parameterize<T>(parameterization, through, u.data());
    // All points coincide. Four equal control points over the knots 0, 0, 0, 0, 1, 1, 1, 1 make a
    // cubic that stays at that point.
    if (n == 1) {
        constexpr T kUnitSpan[] = {0, 1};
        mShape.knots = ClampedKnots(kUnitSpan, std::size(kUnitSpan));
        mShape.points = Points(kCubic + 1, points[0]);
        return;
    }
    mShape.knots = ClampedKnots(u.data(), n);
    if (!mShape.knots.IsOK()) return;
    mShape.points =
        detail::InterpolateCubic<T>({through.data(), n}, mShape.knots, startTangent, endTangent);
}

// Settles the state after the arrays have changed. If one of them failed, all are dropped and only
// the points keep the mark of failure. The domain stays empty unless the numbers of knots and
// points fit the order.
template <class T>
void NurbsCurve<T>::FinishShape() {
    mShape.domainStart = mShape.domainEnd = 0;
    if (!mShape.points.IsOK() || !mShape.knots.IsOK() || !mShape.weights.IsOK()) {
        mShape.points = detail::SplineArray<vec3<T>>::Failed();
        mShape.knots = {};
        mShape.weights = {};
    }
    if (!detail::IsPlausibleOrder(Order(), NumControlPoints())) return;
    // The domain is given as knot indices. A clamped cubic with 7 points and 11 knots runs from
    // knot 3 to knot 11 - 4 = 7, so its spans are 3 to 6. A periodic curve uses all its knots.
    const int start = IsPeriodic() ? 0 : Degree();
    const int end = NumKnots() - (IsPeriodic() ? 1 : Order());
    if (start >= end || end > NumControlPoints()) return;
    mShape.domainStart = start;
    mShape.domainEnd = end;
}

template <class T>
void NurbsCurve<T>::setNaturalInterval() {
    const auto& knots = mShape.knots;
    // Knots 0, 0, 0, 0, 1, 2, 2, 2, 2 of a cubic give the interval [0, 2].
    this->Interval(HasSpans() ? ParamInterval<T>(knots[mShape.domainStart], knots[mShape.domainEnd])
                              : ParamInterval<T>(0, 0));
}

template <class T>
T NurbsCurve<T>::StartParameter() const {
    return this->Interval().Lower();
}

template <class T>
T NurbsCurve<T>::EndParameter() const {
    return this->Interval().Upper();
}

template <class T>
T NurbsCurve<T>::BringParamToBounds(T t) const {
    return IsPeriodic() ? WrapIntoInterval(t) : t;
}

// Wraps by the curve's interval, not by its knot domain, so changing the interval changes the
// period. An empty interval and a parameter that is not finite leave `t` as it is.
template <class T>
T NurbsCurve<T>::WrapIntoInterval(T t) const {
    const double lower = StartParameter();
    const double upper = EndParameter();
    const double period = upper - lower;
    if (!(period > 0) || !std::isfinite(t)) return t;

    if (const double slack = std::abs(upper) * kWrapSlack; t > upper + slack) {
        const double beyond = std::fmod(t - upper, period);
        // Whole periods beyond the end land on the end itself, not on the start. On [0, 10], 23
        // becomes 3 but 20 becomes 10.
        return static_cast<T>((beyond <= slack ? upper : lower) + beyond);
    }
    if (const double slack = std::abs(lower) * kWrapSlack; t < lower - slack) {
        const double before = std::fmod(lower - t, period);
        // The mirror image: on [0, 10], -3 becomes 7 and -10 becomes 0.
        return static_cast<T>((before <= slack ? lower : upper) - before);
    }
    return t;
}

// Answers a parameter that serves to choose a span. One inside the half-open domain comes back
// unchanged; one before it, at its end or past it is moved just inside. Callers go on to evaluate
// at their own `t`, and compare it with the answer to learn whether it was inside.
template <class T>
T NurbsCurve<T>::IntervalParam(T t) const {
    if (!HasSpans()) return t;
    const auto& knots = mShape.knots;
    const auto start = knots.begin() + mShape.domainStart;
    const auto end = knots.begin() + mShape.domainEnd;
    if (!(t < *start || t >= *end)) return t;

    // Never more than half the domain, so that a very short one is not overshot.
    const T inset =
        static_cast<T>(std::min(kDomainInset, (static_cast<double>(*end) - *start) / 2));
    return t < *start ? StepInside(start, knots.end(), inset)
                      : StepInside(std::reverse_iterator(end + 1),
                                   std::reverse_iterator(knots.begin()), -inset);
}

template <class T>
int NurbsCurve<T>::GetIntervalIndex(int first, T t, ParamInterval<T>& span) const {
    if (NumKnots() < 2) return 0;
    const T* const knots = mShape.knots.data();
    // `first` counts from 1, and as many knots are left out at the back as at the front. With 8
    // knots, a `first` of 4 leaves out 3 on either side. The upper bound keeps the search range
    // from turning inside out.
    const int leftOut = std::clamp(first, 1, NumKnots() / 2) - 1;
    const int found = detail::LastKnotNotAbove(knots, leftOut, NumKnots() - 1 - leftOut, t);
    // Keeps `knots[i + 1]` within the array when `t` is at or past the last knot.
    const int i = std::min(found, NumKnots() - 2);
    span = ParamInterval<T>(knots[i], knots[i + 1]);
    return i;
}

template <class T>
int NurbsCurve<T>::MultiplicityAt(int i) const {
    if (i < 0 || i >= NumKnots()) return 0;
    const auto& knots = mShape.knots;
    // Compared with knot `i` itself and not with a neighbour, so a run of slowly rising knots
    // cannot drift beyond the tolerance.
    const auto equal = [&](int j) { return std::abs(knots[i] - knots[j]) < mShape.tolerance; };
    int begin = i;
    int end = i;
    while (end < NumKnots() && equal(end)) ++end;
    while (begin > 0 && equal(begin - 1)) --begin;
    return end - begin;
}

template <class T>
bool NurbsCurve<T>::IsClamped() const {
    // The first test demands room for a full run at either end: at least 8 knots for a cubic.
    return NumKnots() / 2 >= Order() && MultiplicityAt(0) >= Order() &&
           MultiplicityAt(NumKnots() - 1) >= Order();
}

template <class T>
Owned<EvalDataNurbCrv<T>> NurbsCurve<T>::NewEvalData() const {
    if (!HasSpans()) return nullptr;
    const int dimension = IsRational() ? 4 : 3;
    Owned<EvalDataNurbCrv<T>> data(
        New<EvalDataNurbCrv<T>>(dimension, Order(), IsPeriodic(), IsRational()));
    // Data that does not report the order and kind asked for is given up, and the caller sees null
    // as when memory runs out.
    if (data && !Fits(*data)) data.reset();
    return data;
}

// Compares the kind of curve, not the curve itself: data holding a span of another curve with the
// same order can fit. That is why SampleRange() starts afresh when the curve changes.
template <class T>
bool NurbsCurve<T>::Fits(const EvalDataNurbCrv<T>& data) const {
    return HasSpans() && data.Order() == Order() && data.IsPeriodic() == IsPeriodic() &&
           data.IsRational() == IsRational();
}

template <class T>
void NurbsCurve<T>::SetCurrentStorage() const {
    mStorage = NewEvalData();
}

template <class T>
void NurbsCurve<T>::ResetCurrentStorage() const {
    if (mStorage) {
        // Forgets the loaded span but keeps the allocation for the next one.
        mStorage->SpanIndex(EvalDataNurbCrv<T>::kNoSpan);
    } else {
        SetCurrentStorage();
    }
}

template <class T>
void NurbsCurve<T>::FreeCurrentStorage() const {
    mStorage.reset();
}

template <class T>
NurbsCurve<T>& NurbsCurve<T>::SetMultiEvalMode(bool on) {
    // Asking for the mode already in force keeps the loaded span and its power basis.
    if (on != mMultiEval) ResetCurrentStorage();
    mMultiEval = on;
    return *this;
}

template <class T>
void NurbsCurve<T>::LoadSpan(int span, EvalDataNurbCrv<T>& data) const {
    const int lastKnot = NumKnots() - 1;
    // `span - Degree()` is the first control point that bears on the span. Span 3 of a cubic
    // starts at point 0; on a periodic curve, span 0 starts at -3, so the index can be negative.
    data.LoadSpan(data.Order(), mShape.knots.data(), lastKnot, mShape.points.data(),
                  IsRational() ? mShape.weights.data() : nullptr, lastKnot, span - Degree());
    data.SpanIndex(span);
}

template <class T>
void NurbsCurve<T>::LoadSpanOf(T t, EvalDataNurbCrv<T>& data) const {
    const T* const knots = mShape.knots.data();
    // The search stops at `domainEnd - 1`, the last index that starts a span, so a parameter at or
    // beyond the end gets a span of the domain too.
    const int found = detail::LastKnotNotAbove(knots, mShape.domainStart, mShape.domainEnd - 1, t);
    const int span = detail::SkipEmptySpans(knots, mShape.domainStart, found);
    data.SpanInterval() = ParamInterval<T>(knots[span], knots[span + 1]);
    LoadSpan(span, data);
}

template <class T>
void NurbsCurve<T>::SetCurrentData(T t) const {
    if (!mStorage) SetCurrentStorage();
    if (mStorage) SetCurrentData(t, *mStorage);
}

template <class T>
void NurbsCurve<T>::SetCurrentData(T t, EvalDataNurbCrv<T>& data) const {
    // Loads the span even if it is already there. Data that does not fit is left untouched.
    if (Fits(data)) LoadSpanOf(BringParamToBounds(t), data);
}

template <class T>
void NurbsCurve<T>::SetCurrentDataLeft(T t, EvalDataNurbCrv<T>& data) const {
    if (!Fits(data)) return;
    t = BringParamToBounds(t);
    LoadSpanOf(t, data);
    const int span = data.SpanIndex();
    // Steps back over the whole run of equal knots. For a cubic with knots 0, 0, 0, 0, 1, 1, 2, 2,
    // 2, 2 and t = 1, the span is 5, its knot is double, and `left` is 3, the span from 0 to 1. At
    // t = 0, `left` is -1 and the span stays.
    const int left = span - MultiplicityAt(span);
    const bool atKnot = std::abs(mShape.knots[span] - t) < mShape.tolerance;
    if (atKnot && left >= mShape.domainStart) LoadSpan(left, data);
}

// Creates the data on first use and reloads it only when `t` leaves the loaded span. Null when the
// curve has no spans or memory runs out.
template <class T>
EvalDataNurbCrv<T>* NurbsCurve<T>::SpanAt(T t, Owned<EvalDataNurbCrv<T>>& data) const {
    if (!data) data = NewEvalData();
    if (data && !data->Covers(t)) LoadSpanOf(t, *data);
    return data.get();
}

template <class T>
EvalDataNurbCrv<T>* NurbsCurve<T>::PowerBasisAt(T t, Owned<EvalDataNurbCrv<T>>& data) const {
    const T inside = IntervalParam(t);
    EvalDataNurbCrv<T>* const span = SpanAt(inside, data);
    if (span && !span->IsPowerBasisBuilt()) {
        // An origin of NaN would spoil the span for every later parameter.
        span->BuildPowerBasis(std::isnan(inside) ? span->SpanInterval().Lower() : inside);
    }
    return span;
}

template <class T>
vec3<T> NurbsCurve<T>::EvaluatePosition(T t) const {
    return EvaluatePosition(t, nullptr);
}

template <class T>
vec3<T> NurbsCurve<T>::EvaluatePosition(T t, T* weight) const {
    t = BringParamToBounds(t);
    // In a sweep, nearly every parameter finds its span ready.
    if (mMultiEval && mStorage && mStorage->Covers(t) && mStorage->IsPowerBasisBuilt()) {
        return mStorage->PowerBasisPoint(t, weight);
    }
    EvalDataNurbCrv<T>* const span =
        mMultiEval || IntervalParam(t) != t ? nullptr : SpanAt(t, mStorage);
    if (!span) return EvalPntDerivInPowerBasis(t, 0, nullptr, weight);

    vec3<T> point;
    span->DeBoor(t);
    span->DeBoorResult(point, weight);
    return point;
}

template <class T>
vec3<T> NurbsCurve<T>::EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const {
    vec3<T> found[detail::kMaxDerivative];
    const vec3<T> point = EvalPntDerivInPowerBasis(t, n, found, nullptr);
    derivatives.Clear();
    // No more than `kMaxDerivative` entries are answered, however many were asked for; a negative
    // `n` leaves the list empty.
    for (int i = 0; i < std::min(n, detail::kMaxDerivative); ++i) derivatives.Add(found[i]);
    return point;
}

template <class T>
vec3<T> NurbsCurve<T>::EvalPntDerivInPowerBasis(T t, int n, vec3<T>* derivatives, T* weight) const {
    t = BringParamToBounds(t);
    vec3<T> point;
    if (EvalDataNurbCrv<T>* const span = PowerBasisAt(t, mStorage)) {
        span->EvaluatePowerBasis(t, n, point, derivatives, IsRational(), weight);
    } else {
        // Without a span, the derivatives equal the default point and the weight is 1, so the
        // caller's outputs are still written.
        if (derivatives) std::fill_n(derivatives, std::min(n, detail::kMaxDerivative), point);
        if (weight) *weight = 1;
    }
    return point;
}

// Writes the point for an `n` of 0, otherwise the derivative of that order. An order out of range
// changes nothing.
template <class T>
void NurbsCurve<T>::Evaluate(int n, PointOnCurveData<T>& data) const {
    if (n < 0 || n > detail::kMaxDerivative) return;
    if (data.mEvalData && !Fits(*data.mEvalData)) data.mEvalData.reset();

    const T t = BringParamToBounds(data.mParameter);
    vec3<T>& result = n == 0 ? data.mPoint : data.mDerivatives[n];
    result = {};
    if (EvalDataNurbCrv<T>* const span = PowerBasisAt(t, data.mEvalData)) {
        span->CurveDerivative(n, t, result);
        span->mComputedOrders |= 1 << n;
        // Bit `n` stands for order `n`, so the second derivative sets 4. Where no span could be
        // had, the result is reset but its bit is not set here.
        data.mValidOrders |= 1 << n;
    }
}

template <class T>
vec3<T> NurbsCurve<T>::EvalPntInForwardDiffBasis(T t) const {
    t = BringParamToBounds(t);
    EvalDataNurbCrv<T>* const span = PowerBasisAt(t, mStorage);
    if (!span) return {};
    if (!span->AreForwardDifferencesBuilt()) span->BuildForwardDifferences(span->Origin());
    // The step is chosen so that as many steps as the degree lead from the origin to `t`: for a
    // cubic from 0.2 to 0.8 it is 0.2. The maximum avoids dividing by 0 at degree 0.
    span->SetForwardStep((static_cast<double>(t) - span->Origin()) / std::max(Degree(), 1));
    return span->ForwardDifferenceResult();
}

template <class T>
SBox3 NurbsCurve<T>::BoundingBox() const {
    SBox3 box;
    for (int i = 0; i < NumControlPoints(); ++i) {
        const bool weighted = IsRational() && mShape.weights[i] != 0;
        // The box is that of the control points, which can be larger than the curve's own. A
        // weight of 0 cannot be divided out, so such a point is taken as stored.
        const vec3<T> point = weighted ? mShape.points[i] / mShape.weights[i] : mShape.points[i];
        box.IncludePoints(1, &point);
    }
    return box;
}

template <class T>
bool NurbsCurve<T>::IsEqualTo(const NurbsCurve& other, const GeomTol<T>& tol) const {
    // Compares points as stored, so those of a rational curve include their weights.
    const auto samePoint = [&](const vec3<T>& a, const vec3<T>& b) {
        return length(a - b) <= tol.mPoint;
    };
    const auto sameWeight = [&](T a, T b) { return std::abs(a - b) <= tol.mPoint; };
    return Degree() == other.Degree() && IsRational() == other.IsRational() &&
           NumKnots() == other.NumKnots() &&
           std::ranges::equal(mShape.points, other.mShape.points, samePoint) &&
           std::ranges::equal(mShape.weights, other.mShape.weights, sameWeight);
}

template <class T>
bool NurbsCurve<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder*, const ListOfInts&,
                                 const APrimitiveContext* ctx) const {
    if (!vb) return false;
    // The curve stays in this mode after the drawing.
    mMultiEval = true;
    ResetCurrentStorage();
    PointOnCurve<T> poc;
    const T tol = detail::SamplingTolerance<T>(BoundingBox(), ctx);
    // In a list, vertices are written relative to the origin its members share; a curve drawn
    // alone passes a zero offset.
    const PositionWriter out(*vb,
                             mIsDrawnByList ? this->ActiveGeometryOffset(ctx) : vec3<double>());
    return SampleRange(StartParameter(), EndParameter(), tol, poc, out);
}

template <class T>
bool NurbsCurve<T>::SamplePointsInList(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                       const ListOfInts& counts,
                                       const APrimitiveContext* ctx) const {
    // Through the virtual call, so that a derived curve draws itself in a list too.
    const RaisedFlag inList(mIsDrawnByList);
    return SamplePoints(vb, ib, counts, ctx);
}

template <class T>
void NurbsCurve<T>::GetSamplePoints(T t0, T t1, T tol, PointOnCurve<T>& poc,
                                    IVertexBufferBuilder* vb) const {
    // Writes with a zero offset and drops the result, so a failure is not reported.
    if (vb) SampleRange(t0, t1, tol, poc, PositionWriter(*vb, {}));
}

template <class T>
bool NurbsCurve<T>::SampleRange(T t0, T t1, T tol, PointOnCurve<T>& poc,
                                const PositionWriter& out) const {
    if (!mShape.points.IsOK()) return false;
    PointOnCurveData<T>& data = poc.mData;
    // `data` refers to a member of `poc`, so it stays valid across this assignment.
    if (poc.mCurve != this) poc = {this, {}};
    if (!data.mEvalData) data.mEvalData = NewEvalData();
    // Missing data means failure only if there are spans to load. A curve without them goes on,
    // and Evaluate() gives it the default point.
    if (!data.mEvalData && HasSpans()) return false;

    const auto pointAt = [&](T t) {
        data.MoveTo(t);
        Evaluate(0, data);
        return data.mPoint;
    };
    const auto emit = [&](const vec3<T>& point) { out.Add(point); };
    detail::AdaptiveSampler(tol, pointAt, emit).Sample(t0, t1);
    // False if a vertex was lost, although the sampling has run to its end.
    return out.IsWhole();
}

VEK_INSTANTIATE_PRECISIONS(NurbsCurve);

}  // namespace VEK::Objects
