/*
 * Copies one knot span of a spline into local tables and evaluates it there in one of three ways:
 * de Boor's triangle, a polynomial about an origin, or forward differences taken from that
 * polynomial. `LoadSpan` comes first and marks the polynomial and the differences as out of date.
 * `BuildPowerBasis` must then run before the polynomial is read, and `BuildForwardDifferences` and
 * `SetForwardStep`, in that order, before `ForwardDifferenceResult`. Results stay homogeneous
 * until the last step, where rational data is projected. The tables are shared scratch space that
 * even evaluation overwrites.
 */
#include "vek/curves/EvalDataNurbCrv.h"

#include <algorithm>
#include <cmath>

#include "vek/curves/detail/Homogeneous.h"
#include "vek/curves/detail/SpanBasis.h"

namespace VEK::Objects {
namespace {

/// Knots closer together than this leave no divided difference.
constexpr double kSmallestKnotStep = 1e-10;

/// An index into something that repeats: how many whole periods on it lies, and where in its own.
struct Wrapped {
    int periods;
    int index;
};

// Division truncates toward zero, so a negative remainder takes one period more off: with a period
// of 4, index -1 gives period -1 and index 3, while 9 gives 2 and 1. `period` must not be 0.
Wrapped Wrap(int index, int period) {
    const int periods = index / period - (index % period < 0 ? 1 : 0);
    return {periods, index - periods * period};
}

/// The sum of `coefficients[j] * x^j` for j below `count`, which is at least 1.
vec4<double> Horner(const vec4<double>* coefficients, int count, double x) {
    vec4<double> sum = coefficients[count - 1];
    for (int j = count - 2; j >= 0; --j) sum = sum * x + coefficients[j];
    return sum;
}

/// De Boor's triangle over the `order` points of a span, each level overwriting the last.
inline vec4<double> DeBoorApex(int order, const double* knots, const vec4<double>* points, double t,
                               vec4<double>* level) {
    const vec4<double>* below = points;
    for (int r = 1; r < order; ++r, below = level) {
        // `j` runs down because entry `j` still needs entry `j - 1` of the level before. The first
        // round reads `points` and writes `level`, so the control points survive.
        for (int j = order - 1; j >= r; --j) {
            const double width = knots[j + order - r] - knots[j];
            // Coinciding knots would divide by zero; an alpha of 0 takes the left point instead.
            // With knots 1 and 3 and `t` 1.5, alpha is 0.25.
            const double alpha = width == 0 ? 0 : (t - knots[j]) / width;
            level[j] = alpha * below[j] + (1 - alpha) * below[j - 1];
        }
    }
    return below[order - 1];
}

/// n over k + 1, from n over k.
double NextBinomial(double binomial, int n, int k) { return binomial * (n - k) / (k + 1); }

}  // namespace

EvaluatorDataCurve::~EvaluatorDataCurve() = default;

template <class T>
EvalDataNurbCrv<T>::EvalDataNurbCrv(int dimension, int order, bool periodic, bool rational)
    : mDimension(dimension),
      mOrder(std::max(order, 1)),
      mPeriodic(periodic),
      mRational(rational),
      mPoints(mOrder),
      mKnots(size_t{2} * mOrder - 1),
      mTriangle(mOrder),
      mBasis(size_t{kOrders} * mOrder),
      mLevels(HasPowerBasis() ? kOrders * mOrder : 0),
      mDifferenceTable(HasPowerBasis() ? mOrder * mOrder : 0),
      mStepDifferences(HasPowerBasis() ? mOrder : 0) {
    const bool hasSpan = mPoints.IsOK() && mKnots.IsOK() && mTriangle.IsOK() && mBasis.IsOK();
    const bool hasPowers = mLevels.IsOK() && mDifferenceTable.IsOK() && mStepDifferences.IsOK();
    // Order 0 marks the failure: the loops over the order then do nothing, and the evaluators
    // return before they touch a table.
    if (!hasSpan || !hasPowers) mOrder = 0;
}

template <class T>
void EvalDataNurbCrv<T>::LoadSpan(int count, const T* knots, int lastKnot, const vec3<T>* points,
                                  const T* weights, int wrapCount, int firstPoint) {
    for (int j = 0; j < std::min(count, mOrder); ++j) {
        const int i = mPeriodic ? Wrap(firstPoint + j, wrapCount).index : firstPoint + j;
        // The points go in beside their weights without being multiplied, so rational data must
        // arrive already weighted.
        mPoints[j] = {vec3<double>(points[i]), weights ? weights[i] : 1.0};
    }
    if (mPeriodic) {
        LoadPeriodicKnots(knots, lastKnot, firstPoint);
    } else {
        // Point `firstPoint` pairs with the knot of the same index, so `knots` must hold 2 * order
        // - 1 entries from there on.
        std::copy_n(knots + firstPoint, mKnots.size(), mKnots.data());
    }
    // The derivatives kept for the last `t` are not dropped here but in `BuildPowerBasis`, which
    // is one more reason to rebuild before asking for them.
    mPowerBasisBuilt = mForwardDifferencesBuilt = false;
}

template <class T>
void EvalDataNurbCrv<T>::LoadPeriodicKnots(const T* knots, int lastKnot, int firstKnot) {
    const double period = static_cast<double>(knots[lastKnot]) - knots[0];
    int i = firstKnot;
    for (double& knot : mKnots) {
        const auto [periods, index] = Wrap(i, lastKnot);
        // Inside the array the knot is read as stored, the last one included. Outside it is
        // shifted: for knots 0 to 4 and `lastKnot` 4, index 5 becomes 1 + 4 = 5 and index -1
        // becomes 3 - 4 = -1.
        knot = i >= 0 && i <= lastKnot ? knots[i] : knots[index] + periods * period;
        ++i;
    }
}

template <class T>
void EvalDataNurbCrv<T>::DeBoor(T t) {
    // Most curves are cubic, and a triangle of known size stays in registers.
    constexpr int kCubicOrder = 4;
    if (mOrder == kCubicOrder) {
        Homogeneous level[kCubicOrder];
        mApex = DeBoorApex(kCubicOrder, mKnots.data(), mPoints.data(), t, level);
    } else if (mOrder > 0) {
        mApex = DeBoorApex(mOrder, mKnots.data(), mPoints.data(), t, mTriangle.data());
    }
}

template <class T>
void EvalDataNurbCrv<T>::DeBoorResult(vec3<T>& point, T* weight) const {
    point = ToPoint(mApex, weight);
}

template <class T>
vec3<T> EvalDataNurbCrv<T>::ToPoint(const Homogeneous& point, T* weight) const {
    if (weight) *weight = mRational ? static_cast<T>(point.w) : 1;
    vec3<double> cartesian;
    detail::ToCartesian(&point, 0, mRational, &cartesian);
    return vec3<T>(cartesian);
}

template <class T>
const double* EvalDataNurbCrv<T>::EvaluateBasis(double t, int derivatives) {
    // Indices handed to the lambda count from the start of the span and may be negative. The order
    // must be above 0 here, which both callers check.
    const double* const spanStart = &mKnots[mOrder - 1];
    detail::EvaluateSpanBasis([spanStart](int i) { return spanStart[i]; }, mOrder, t, derivatives,
                              mBasis.data());
    return mBasis.data();
}

template <class T>
T EvalDataNurbCrv<T>::BasisValue(int j, T t) {
    return j >= 0 && j < mOrder ? static_cast<T>(EvaluateBasis(t, 0)[j]) : 0;
}

template <class T>
auto EvalDataNurbCrv<T>::BasisDerivative(double t, int derivative) -> Homogeneous {
    if (mOrder == 0) return {};
    const detail::BasisWindow<double> basis{0, mOrder, mOrder, EvaluateBasis(t, derivative)};
    return basis.Blend(derivative, [this](int j) { return mPoints[j]; });
}

template <class T>
void EvalDataNurbCrv<T>::BuildPowerBasis(T origin) {
    // Above the highest power order only the origin and the flags are set, and later calls fall
    // back on the B-spline basis.
    if (HasPowerBasis()) BuildCoefficients(origin);
    mOrigin = origin;
    mPowerBasisBuilt = true;
    mForwardDifferencesBuilt = false;
    mCachedOrder = -1;
}

template <class T>
void EvalDataNurbCrv<T>::BuildCoefficients(double origin) {
    const int degree = mOrder - 1;
    Homogeneous* const a = Level(0);
    std::ranges::copy(mPoints, a);

    // Divided differences, in place: entry j ends as the difference of order j.
    for (int r = 1; r <= degree; ++r) {
        // Running down keeps `a[j - 1]` at the previous order until it has been used.
        for (int j = degree; j >= r; --j) {
            const double width = mKnots[j + mOrder - r] - mKnots[j];
            a[j] = std::abs(width) < kSmallestKnotStep ? Homogeneous() : (a[j] - a[j - 1]) / width;
        }
    }
    // Moving them to the origin, knot by knot, leaves the coefficients but for their binomials.
    for (int j = 1; j <= degree; ++j) {
        // Here `c` runs down for the opposite reason: `a[c + 1]` must already have been moved past
        // knot `j`. For order 2 with points 10 and 14 and span knots 1 and 3, the slope is 2, and
        // an origin of 1.5 turns 10 into 11.
        for (int c = j - 1; c >= 0; --c) a[c] += (origin - mKnots[j]) * a[c + 1];
    }
    double binomial = 1;
    for (int c = 0; c <= degree; ++c) {
        a[c] *= binomial;
        binomial = NextBinomial(binomial, degree, c);
    }

    for (int n = 1; n < kOrders; ++n) {
        // Each level differentiates the one before and is one entry shorter: coefficients 5, 4, 3
        // give 4, 6 and then 6.
        for (int j = 0; j < mOrder - n; ++j) Level(n)[j] = (j + 1) * Level(n - 1)[j + 1];
    }
}

template <class T>
vec3<T> EvalDataNurbCrv<T>::PowerBasisPoint(T t, T* weight) {
    if (!HasPowerBasis()) return ToPoint(BasisDerivative(t, 0), weight);
    return ToPoint(Horner(Level(0), mOrder, static_cast<double>(t) - mOrigin), weight);
}

template <class T>
void EvalDataNurbCrv<T>::PowerBasisDerivative(T t, int derivative, Homogeneous& result) {
    if (derivative < 0 || derivative >= std::min(mOrder, kOrders)) {
        result = {};
    } else if (HasPowerBasis()) {
        result = Horner(Level(derivative), mOrder - derivative, static_cast<double>(t) - mOrigin);
    } else {
        result = BasisDerivative(t, derivative);
    }
}

template <class T>
auto EvalDataNurbCrv<T>::HomogeneousDerivatives(T t, int derivative) -> const Homogeneous* {
    if (derivative < 0 || derivative >= kOrders) return mEvaluated.data();
    // Without weights a derivative does not depend on the lower ones, so just this entry is
    // computed, and the others may belong to another `t`.
    if (!mRational) {
        PowerBasisDerivative(t, derivative, mEvaluated[derivative]);
        return mEvaluated.data();
    }
    if (t != mCachedParameter) mCachedOrder = -1;
    mCachedParameter = t;
    // The quotient rule needs every lower order, so the missing ones are filled in turn. Once
    // order 2 is there, asking for order 1 at the same `t` computes nothing.
    while (mCachedOrder < derivative) {
        ++mCachedOrder;
        PowerBasisDerivative(t, mCachedOrder, mEvaluated[mCachedOrder]);
    }
    return mEvaluated.data();
}

template <class T>
void EvalDataNurbCrv<T>::CurveDerivative(int derivative, T t, vec3<T>& result) {
    result = {};
    if (derivative < 0 || derivative >= kOrders) return;
    vec3<double> cartesian[kOrders];
    detail::ToCartesian(HomogeneousDerivatives(t, derivative), derivative, mRational, cartesian);
    result = vec3<T>(cartesian[derivative]);
}

template <class T>
void EvalDataNurbCrv<T>::EvaluatePowerBasis(T t, int n, vec3<T>& point, vec3<T>* derivatives,
                                            bool rational, T* weight) {
    // A null `derivatives` limits the work to the point. Otherwise it needs room for `n` entries,
    // the first derivative at index 0.
    n = derivatives ? std::clamp(n, 0, kOrders - 1) : 0;
    Homogeneous homogeneous[kOrders];
    for (int k = 0; k <= n; ++k) PowerBasisDerivative(t, k, homogeneous[k]);
    vec3<double> cartesian[kOrders];
    detail::ToCartesian(homogeneous, n, rational, cartesian);

    point = vec3<T>(cartesian[0]);
    if (weight) *weight = rational ? static_cast<T>(homogeneous[0].w) : 1;
    for (int k = 1; k <= n; ++k) derivatives[k - 1] = vec3<T>(cartesian[k]);
}

template <class T>
void EvalDataNurbCrv<T>::BuildForwardDifferences(T origin) {
    // A basis about another origin cannot be reused, because the differences are taken at the
    // origin itself.
    if (!mPowerBasisBuilt || mOrigin != origin) BuildPowerBasis(origin);
    mForwardDifferencesBuilt = true;
    if (!HasPowerBasis()) return;

    // `unit[r]` is the rth forward difference of s^j at 0, for unit steps, as j rises.
    double unit[kMaxPowerOrder] = {1};
    for (int j = 0; j < mOrder; ++j) {
        for (int r = 0; r <= j; ++r) DifferenceRow(r)[j] = unit[r] * Level(0)[j];
        // Running down, each entry still finds `unit[r - 1]` for the current power. For s^2 the
        // result is 0, 1, 2, which matches the values 0, 1, 4.
        for (int r = mOrder - 1; r > 0; --r) unit[r] = r * (unit[r] + unit[r - 1]);
        unit[0] = 0;
    }
}

template <class T>
void EvalDataNurbCrv<T>::SetForwardStep(double step) {
    mStep = step;
    if (!HasPowerBasis()) return;
    double power = 1;
    for (int r = 0; r < mOrder; ++r, power *= step) {
        // Row `r` has no terms below s^r, so that power is taken out and Horner starts at entry
        // `r`. Coefficients 5, 4, 3 with a step of 0.5 give the differences 5, 2.75 and 1.5.
        mStepDifferences[r] = power * Horner(DifferenceRow(r) + r, mOrder - r, step);
    }
}

template <class T>
vec3<T> EvalDataNurbCrv<T>::ForwardDifferenceResult() {
    const int degree = mOrder - 1;
    if (!HasPowerBasis()) return ToPoint(BasisDerivative(mOrigin + degree * mStep, 0));
    Homogeneous sum;
    double binomial = 1;
    for (int r = 0; r <= degree; ++r) {
        // The differences 5, 2.75 and 1.5 sum to 5 + 2 * 2.75 + 1.5 = 12, the value of 5 + 4x +
        // 3x^2 at x = 1, two steps of 0.5 on.
        sum += binomial * mStepDifferences[r];
        binomial = NextBinomial(binomial, degree, r);
    }
    return ToPoint(sum);
}

VEK_INSTANTIATE_PRECISIONS(EvalDataNurbCrv);

}  // namespace VEK::Objects
