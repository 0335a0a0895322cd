#pragma once

#include <array>
#include <cstdint>

#include "vek/curves/SplineArray.h"
#include "vek/math/Vector.h"
#include "vek/memory/HeapOperators.h"
#include "vek/platform/Export.h"
#include "vek/primitives/ParamInterval.h"

namespace VEK::Objects {

/// The base of what a curve keeps between evaluations.
class VEK_API EvaluatorDataCurve : public HeapOperators {
public:
    virtual ~EvaluatorDataCurve();

    /// Bit n is set when the derivative of order n has been computed.
    std::uint16_t mComputedOrders = 0;
};

/// One knot span of a NURBS curve, made ready for fast and repeated evaluation.
///
/// The span is held in homogeneous coordinates, and in double in both precisions, because the power
/// basis loses digits with every degree. Derivative orders run from 0, the point itself, to 3.
/// Nothing is allocated after construction.
template <class T>
class VEK_API EvalDataNurbCrv : public EvaluatorDataCurve {
public:
    using Homogeneous = vec4<double>;

    static constexpr int kNoSpan = -1;

    /// Beyond this order a power basis would cost even double too many digits, and its operations
    /// answer from the B-spline basis instead.
    static constexpr int kMaxPowerOrder = 13;

    /// `dimension` is 4 for rational data and 3 otherwise. Without memory for its tables the data
    /// has order 0 and evaluates to zero.
    EvalDataNurbCrv(int dimension, int order, bool periodic, bool rational);

    int Dimension() const { return mDimension; }
    int Order() const { return mOrder; }
    bool IsPeriodic() const { return mPeriodic; }
    bool IsRational() const { return mRational; }

    /// The index of the knot at which the loaded span starts, or `kNoSpan`.
    int SpanIndex() const { return mSpanIndex; }
    void SpanIndex(int index) { mSpanIndex = index; }

    /// The parameters that the loaded span answers for.
    const ParamInterval<T>& SpanInterval() const { return mSpanInterval; }
    ParamInterval<T>& SpanInterval() { return mSpanInterval; }

    bool Covers(T t) const {
        return mSpanIndex >= 0 && mSpanInterval.Lower() <= t && t < mSpanInterval.Upper();
    }

    /// Takes the span of the `count` homogeneous points from `firstPoint` on; `count` is the order.
    /// Periodic data repeats the points after `wrapCount` and the knots after `lastKnot`, as often
    /// as the span needs. The caller sets the span's index and interval.
    void LoadSpan(int count, const T* knots, int lastKnot, const vec3<T>* points, const T* weights,
                  int wrapCount, int firstPoint);

    /// Runs de Boor's algorithm, which leaves the power basis as it is.
    void DeBoor(T t);

    /// The point that `DeBoor` reached, and its weight where `weight` is not null.
    void DeBoorResult(vec3<T>& point, T* weight) const;

    /// The value of the basis function of the span's control point `j`; 0 when there is none.
    T BasisValue(int j, T t);

    bool IsPowerBasisBuilt() const { return mPowerBasisBuilt; }
    T Origin() const { return mOrigin; }

    /// Writes the span's polynomial in powers of `t - origin`. The next five members need it.
    void BuildPowerBasis(T origin);

    /// The point, and its weight where `weight` is not null.
    vec3<T> PowerBasisPoint(T t, T* weight);

    /// A homogeneous derivative; zero from the span's order on.
    void PowerBasisDerivative(T t, int derivative, Homogeneous& result);

    /// The homogeneous derivative of that order, and for rational data all lower ones, which are
    /// kept for as long as `t` stays the same.
    const Homogeneous* HomogeneousDerivatives(T t, int derivative);

    void CurveDerivative(int derivative, T t, vec3<T>& result);

    /// The point and its first `n` derivatives, at most three.
    void EvaluatePowerBasis(T t, int n, vec3<T>& point, vec3<T>* derivatives, bool rational,
                            T* weight);

    bool AreForwardDifferencesBuilt() const { return mForwardDifferencesBuilt; }

    /// Builds the power basis about `origin` unless it is there, and the table of its differences.
    void BuildForwardDifferences(T origin);

    /// Works out the forward differences at the origin for steps of `step`.
    void SetForwardStep(double step);

    /// The point as many steps from the origin as the degree, by Newton's forward formula.
    vec3<T> ForwardDifferenceResult();

private:
    static constexpr int kOrders = 4;

    bool HasPowerBasis() const { return mOrder > 0 && mOrder <= kMaxPowerOrder; }
    Homogeneous* Level(size_t derivative) { return &mLevels[derivative * mOrder]; }
    Homogeneous* DifferenceRow(size_t r) { return &mDifferenceTable[r * mOrder]; }

    void LoadPeriodicKnots(const T* knots, int lastKnot, int firstKnot);
    void BuildCoefficients(double origin);
    const double* EvaluateBasis(double t, int derivatives);
    Homogeneous BasisDerivative(double t, int derivative);
    vec3<T> ToPoint(const Homogeneous& point, T* weight = nullptr) const;

    int mDimension;
    int mOrder;
    bool mPeriodic;
    bool mRational;

    int mSpanIndex = kNoSpan;
    ParamInterval<T> mSpanInterval{-1, -1};
    detail::SplineArray<Homogeneous> mPoints;
    detail::SplineArray<double> mKnots;  ///< the span starts at the middle one
    detail::SplineArray<Homogeneous> mTriangle;
    Homogeneous mApex;
    detail::SplineArray<double> mBasis;

    bool mPowerBasisBuilt = false;
    T mOrigin = 0;
    detail::SplineArray<Homogeneous> mLevels;  ///< the coefficients of each derivative

    std::array<Homogeneous, kOrders> mEvaluated;
    T mCachedParameter = 0;
    int mCachedOrder = -1;

    bool mForwardDifferencesBuilt = false;
    double mStep = 0;
    detail::SplineArray<Homogeneous> mDifferenceTable;
    detail::SplineArray<Homogeneous> mStepDifferences;
};

VEK_EXTERN_PRECISIONS(EvalDataNurbCrv);

}  // namespace VEK::Objects
