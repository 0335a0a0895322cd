#pragma once

#include <span>

#include "vek/curves/BSplineCurve.h"
#include "vek/surfaces/SplinePatch.h"

namespace VEK::Objects {

/// A B-spline surface of any degrees over knots that lie one apart.
///
/// Each parameter runs from knot `order` to knot `count + 1`, counted from 1, and its interval
/// selects a fraction of that range. Beyond the knots the surface evaluates to the zero vector.
template <class T>
class VEK_API BSplineSurface : public SplinePatch<T> {
    VEK_IDENTITY(BSplineSurface, SurfacePatch<T>)

public:
    using EBSplineType = typename BSplineCurve<T>::EBSplineType;

    /// A surface without control points.
    BSplineSurface() = default;

    /// Copies `countU` rows of `countV` points; they are all zero when `points` is null.
    BSplineSurface(int degreeU, int degreeV, const vec3<T>* points, int countU, int countV,
                   EBSplineType type);

    BSplineSurface(const BSplineSurface&) = default;
    BSplineSurface& operator=(const BSplineSurface&) = default;

    /// Fills `x[1 .. n + order]` with the knots of this surface's type.
    void Knot(int n, int order, T* x) const;

    /// The centre of the box.
    vec3<double> GeometryOffset() const override;

    /// Replaces `derivatives` with DU and DV when `n` is positive, never with more. The point and
    /// both derivatives come from one evaluation of each basis.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int n,
                             ListOfPoints3D<T>& derivatives) const override;
    using SplinePatch<T>::EvaluatePosition;

protected:
    /// The basis along u or along v.
    struct Direction {
        int count = 0;  ///< of control points
        int order = 0;
        detail::SplineArray<T> knots;  ///< from index 1
    };

    bool HasArrays() const override;

    EBSplineType mType = BSplineCurve<T>::kOpen;
    Direction mU;
    Direction mV;

private:
    /// One for each control point, or none for a polynomial surface.
    virtual std::span<const T> Weights() const { return {}; }

    detail::TensorPatch<T> Patch() const override;
};

VEK_EXTERN_PRECISIONS(BSplineSurface);

}  // namespace VEK::Objects
