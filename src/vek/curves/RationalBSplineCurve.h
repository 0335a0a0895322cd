#pragma once

#include <span>

#include "vek/curves/BSplineCurve.h"

namespace VEK::Objects {

/// A B-spline curve with a weight for each control point. Where the weights blend to 0 it evaluates
/// to the zero vector. In the static functions the weights `h`, unlike the other arrays, start at
/// index 0.
template <class T>
class VEK_API RationalBSplineCurve : public BSplineCurve<T> {
    VEK_IDENTITY(RationalBSplineCurve, BSplineCurve<T>)

public:
    using typename BSplineCurve<T>::EBSplineType;

    /// Every weight is 1.
    RationalBSplineCurve(int degree, const vec3<T>* points, int npts, EBSplineType type);

    /// Copies `npts` weights; they are all 1 when `weights` is null.
    RationalBSplineCurve(int degree, const vec3<T>* points, const T* weights, int npts,
                         EBSplineType type);

    RationalBSplineCurve(const RationalBSplineCurve&) = default;
    RationalBSplineCurve& operator=(const RationalBSplineCurve&) = default;

    /// Replaces the first `n` weights. A null array, or more weights than points, changes nothing.
    void SetPointsWeight(const T* weights, int n);

    using BSplineCurve<T>::EvaluatePosition;

    /// Replaces `derivatives` with the first derivative when `n` is positive, never a second.
    vec3<T> EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const override;

    /// The rational basis values `r[1 .. npts]` at `t`; all 0 where the weights blend to 0.
    static void RationalBasis(int order, T t, int npts, const T* x, const T* h, T* r);

    /// Their first derivatives `dr[1 .. npts]`, from the polynomial values `N` and derivatives
    /// `d1`. The last pointer is never used.
    static void RationalBasis(int npts, const T* h, const T* N, const T* d1, T* dr, T*);

    /// Their first derivatives at `t`. The last pointer is never used.
    static void RationalBasis(int order, T t, int npts, const T* x, const T* h, T* dr, T*);

protected:
    /// Generates the knots again.
    virtual void Initialize();

    bool HasArrays() const override { return BSplineCurve<T>::HasArrays() && mWeights.IsOK(); }

    detail::SplineArray<T> mWeights;

private:
    std::span<const T> Weights() const override { return mWeights; }
};

VEK_EXTERN_PRECISIONS(RationalBSplineCurve);

}  // namespace VEK::Objects
