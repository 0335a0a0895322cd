#pragma once

#include <span>

#include "vek/surfaces/BSplineSurface.h"

namespace VEK::Objects {

/// A B-spline surface with a weight for each control point. Where the weights blend to 0 it
/// evaluates to the zero vector.
template <class T>
class VEK_API RationalBSplineSurface : public BSplineSurface<T> {
    VEK_IDENTITY(RationalBSplineSurface, BSplineSurface<T>)

public:
    using typename BSplineSurface<T>::EBSplineType;

    /// A surface without control points.
    RationalBSplineSurface() = default;

    /// Each of `points` is a control point as it stands, with its weight in w.
    RationalBSplineSurface(int degreeU, int degreeV, const vec4<T>* points, int countU, int countV,
                           EBSplineType type);

    /// The weights are in the order of the points; they are all 1 when `weights` is null.
    RationalBSplineSurface(int degreeU, int degreeV, const vec3<T>* points, const T* weights,
                           int countU, int countV, EBSplineType type);

    RationalBSplineSurface(const RationalBSplineSurface&) = default;
    RationalBSplineSurface& operator=(const RationalBSplineSurface&) = default;

    /// Both divide by `SumRationalBasis`, which a derived class may override.
    vec3<T> Position(T u, T v) const override;
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

protected:
    /// The blend of a grid of `weights` by the basis values `basisU[1 .. countU]` and
    /// `basisV[1 .. countV]`.
    virtual T SumRationalBasis(const T* weights, const T* basisU, const T* basisV, int countU,
                               int countV) const;

    bool HasArrays() const override { return BSplineSurface<T>::HasArrays() && mWeights.IsOK(); }

    detail::SplineArray<T> mWeights;  ///< none when the surface is polynomial

private:
    class SlotSum;

    std::span<const T> Weights() const override { return mWeights; }

    /// Whether the weights are blended by an override of `SumRationalBasis`. Otherwise the net's
    /// own blend of them, which gives the same sum for less work, divides.
    bool SumsThroughOverride() const;
};

VEK_EXTERN_PRECISIONS(RationalBSplineSurface);

}  // namespace VEK::Objects
