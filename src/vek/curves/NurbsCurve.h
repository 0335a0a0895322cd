#pragma once

#include <span>
#include <type_traits>

#include "vek/curves/Curve.h"
#include "vek/curves/EvalDataNurbCrv.h"
#include "vek/curves/PointOnCurve.h"
#include "vek/curves/SplineArray.h"

namespace VEK::Objects {

class PositionWriter;

/// How far apart in parameter an interpolating curve places its points.
enum KnotParameterization : int {
    kChordLengthKnots = 0,  ///< their distance
    kCentripetalKnots = 1,  ///< the square root of their distance
    kUniformKnots = 2,      ///< 1, as for any other value
};

/// The tolerances with which curves are compared.
template <class T>
struct GeomTol {
    T mPoint = 0;   ///< between control points, and between weights
    T mVector = 0;  ///< for the host's own use
};

/// A B-spline curve of any degree over explicit knots, optionally rational and periodic.
///
/// Its parameter and its interval are knot values. Beyond the domain a periodic curve repeats and
/// any other continues its first or last span. When degree and counts do not fit together, or where
/// the weights blend to 0, it evaluates to the zero vector. So does a curve that found no memory
/// for its arrays, and sampling that one answers false. The curve keeps the span that it last
/// evaluated, so even its const members are for one thread at a time.
template <class T>
class VEK_API NurbsCurve : public Curve<T> {
    VEK_IDENTITY_NAMED(Curve<T>, L"NurbsCurve",
                       (std::is_same_v<T, float> ? L"<float>" : L"<Precision>"))

public:
    /// The curve is periodic when there are as many control points as knots, or one fewer. A null
    /// array counts as zeros; `weights` is read only when `rational`. Knots closer together than
    /// `tolerance` count as equal.
    NurbsCurve(int degree, int numControlPoints, const vec3<T>* points, int numKnots,
               const T* knots, bool rational, const T* weights, T tolerance);

    /// The cubic through `points`, from parameter 0. A tangent is the first derivative at that end,
    /// so its length matters; without one the curve has no curvature there. A point that repeats
    /// its predecessor is skipped, and a single point gives a curve that stays there.
    NurbsCurve(int numPoints, const vec3<T>* points, KnotParameterization parameterization,
               const vec3<T>* startTangent, const vec3<T>* endTangent, T tolerance);

    NurbsCurve(const NurbsCurve& other);
    NurbsCurve& operator=(const NurbsCurve& other);

    int Degree() const { return mShape.degree; }
    int Order() const { return detail::OrderOf(mShape.degree); }

    /// For a periodic curve, the number of knots.
    int NumControlPoints() const { return static_cast<int>(mShape.points.size()); }
    int NumKnots() const { return static_cast<int>(mShape.knots.size()); }
    bool IsRational() const { return mShape.rational; }
    bool IsPeriodic() const { return mShape.periodic; }

    /// Whether points come from the span's power basis, which pays when many fall in one span.
    /// Sampling turns this on for good.
    bool MultiEvalMode() const { return mMultiEval; }

    static GeomTol<T> tolerance() { return mTol; }

    /// The box of the control points, whatever the interval.
    SBox3 BoundingBox() const override;

    /// Writes the interval as a line strip that strays from the curve by no more than a tolerance,
    /// which follows from the box and the level of detail. The positions are absolute, except in a
    /// curve list. The counts and the index builder are not used.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// Replaces `derivatives` with the first `n` derivatives, at most three.
    vec3<T> EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(T t) const override;

    using Curve<T>::GetSamplePoints;

protected:
    bool SamplePointsInList(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                            const ListOfInts& counts, const APrimitiveContext* ctx) const override;

    /// Also gives the point's weight where `weight` is not null; 1 unless the curve is rational.
    virtual vec3<T> EvaluatePosition(T t, T* weight) const;

    /// Stores derivative `n`, from 0 to 3, at the record's parameter, and marks it valid. Of the
    /// curve itself nothing changes.
    void Evaluate(int n, PointOnCurveData<T>& data) const;

    /// The point from the power basis, and its first `n` derivatives, at most three.
    vec3<T> EvalPntDerivInPowerBasis(T t, int n, vec3<T>* derivatives, T* weight) const;

    vec3<T> EvalPntInForwardDiffBasis(T t) const;

    /// Writes absolute positions from `t0` to `t1`, halving each segment, at most 20 times, until
    /// it strays from the curve by less than `tol`.
    void GetSamplePoints(T t0, T t1, T tol, PointOnCurve<T>& poc, IVertexBufferBuilder* vb) const;

    NurbsCurve& SetMultiEvalMode(bool on);

    /// Gives the curve new span data, makes it forget its span, or frees it.
    void SetCurrentStorage() const;
    void ResetCurrentStorage() const;
    void FreeCurrentStorage() const;

    /// Loads the span of `t`, or the nearest span of the domain.
    void SetCurrentData(T t) const;
    void SetCurrentData(T t, EvalDataNurbCrv<T>& data) const;

    /// At a knot, loads the span that ends there but keeps the interval of the one that starts
    /// there, so that the next evaluation gives the limit from the left.
    void SetCurrentDataLeft(T t, EvalDataNurbCrv<T>& data) const;

    /// For a periodic curve, `t` moved into the interval by whole periods.
    T BringParamToBounds(T t) const;

    /// `t` moved into the domain, which counts as open at its end.
    T IntervalParam(T t) const;

    /// The index and the interval of the knot span of `t`, leaving out `first - 1` knots at each
    /// end.
    int GetIntervalIndex(int first, T t, ParamInterval<T>& span) const;

    /// How many knots equal knot `i`; 0 when there is no such knot.
    int MultiplicityAt(int i) const;
    bool IsClamped() const;

    /// Makes the interval the whole domain.
    void setNaturalInterval();
    T StartParameter() const;
    T EndParameter() const;

    /// Compares degree, counts, control points and weights, but not the values of the knots.
    bool IsEqualTo(const NurbsCurve& other, const GeomTol<T>& tol) const;

    static constexpr GeomTol<T> mTol{T(1e-10), T(1e-12)};

private:
    /// What defines the curve.
    struct Shape {
        int degree = 0;
        bool rational = false;
        bool periodic = false;
        detail::SplineArray<vec3<T>> points;  ///< multiplied by their weights
        detail::SplineArray<T> knots;
        detail::SplineArray<T> weights;
        T tolerance = 0;

        /// The knots at which the domain starts and ends; the same when the counts do not fit.
        int domainStart = 0;
        int domainEnd = 0;
    };

    void Interpolate(std::span<const vec3<T>> points, KnotParameterization parameterization,
                     const vec3<T>* startTangent, const vec3<T>* endTangent);

    /// Finds the domain of a new shape. One that lacks an array is left with none of them.
    void FinishShape();

    bool HasSpans() const { return mShape.domainStart < mShape.domainEnd; }
    T WrapIntoInterval(T t) const;

    Owned<EvalDataNurbCrv<T>> NewEvalData() const;
    bool Fits(const EvalDataNurbCrv<T>& data) const;
    void LoadSpan(int span, EvalDataNurbCrv<T>& data) const;
    void LoadSpanOf(T t, EvalDataNurbCrv<T>& data) const;

    /// `data`, created if need be, with the span of `t` loaded; null when that cannot be had.
    EvalDataNurbCrv<T>* SpanAt(T t, Owned<EvalDataNurbCrv<T>>& data) const;

    /// The same with its power basis built.
    EvalDataNurbCrv<T>* PowerBasisAt(T t, Owned<EvalDataNurbCrv<T>>& data) const;

    bool SampleRange(T t0, T t1, T tol, PointOnCurve<T>& poc, const PositionWriter& out) const;

    Shape mShape;
    mutable bool mMultiEval = false;
    mutable bool mIsDrawnByList = false;
    mutable Owned<EvalDataNurbCrv<T>> mStorage;
};

VEK_EXTERN_PRECISIONS(NurbsCurve);

}  // namespace VEK::Objects
