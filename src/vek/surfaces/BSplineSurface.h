#pragma once

#include <span>

#include "vek/curves/BSplineCurve.h"
#include "vek/curves/SplineArray.h"
#include "vek/surfaces/SurfacePatch.h"

namespace VEK::Objects {

namespace detail {
template <class T>
class TensorPatch;
}

/// A B-spline surface of any degrees over knots that lie one apart.
///
/// Each parameter runs from knot `order` to knot `count + 1`, counted from 1, and its interval
/// selects a fraction of that range. Beyond the knots the surface evaluates to the zero vector.
template <class T>
class VEK_API BSplineSurface : public SurfacePatch<T> {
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

    /// The box of the control points.
    SBox3 BoundingBox() const override;

    /// A row of vertices for each u, joined into triangles in every mode.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;
    EPrimitiveType PrimitiveType(const APrimitiveContext*) const override { return kTriangles; }

    /// The centre of the box.
    vec3<double> GeometryOffset() const override;

    /// Adds no outline.
    void GetSampleCurves(ListOfCurves<T>&, int) const override {}

    /// Replaces `derivatives` with DU and DV when `n` is positive, never with more.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int n,
                             ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(const vec2<T>& uv) const override;

    vec3<T> Position(T u, T v) const override;
    vec3<T> DU(T u, T v) const override;
    vec3<T> DV(T u, T v) const override;
    vec3<T> DUU(T u, T v) const override;
    vec3<T> DUV(T u, T v) const override;
    vec3<T> DVV(T u, T v) const override;

protected:
    /// The basis along u or along v.
    struct Direction {
        int count = 0;  ///< of control points
        int order = 0;
        detail::SplineArray<T> knots;  ///< from index 1
    };

    EBSplineType mType = BSplineCurve<T>::kOpen;
    detail::SplineArray<vec3<T>> mControlPoints;
    Direction mU;
    Direction mV;

private:
    /// One for each control point, or none for a polynomial surface.
    virtual std::span<const T> Weights() const { return {}; }

    detail::TensorPatch<T> Patch() const;
};

VEK_EXTERN_PRECISIONS(BSplineSurface);

}  // namespace VEK::Objects
