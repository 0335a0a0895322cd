#pragma once

#include "vek/curves/SplineArray.h"
#include "vek/surfaces/SurfacePatch.h"

namespace VEK::Objects {

namespace detail {
template <class T>
class TensorPatch;
}

/// A polynomial patch over [0, 1] x [0, 1], of any degrees. It also evaluates beyond that square.
template <class T>
class VEK_API BezierSurface : public SurfacePatch<T> {
    VEK_IDENTITY(BezierSurface, SurfacePatch<T>)

public:
    /// Copies `degreeU + 1` rows of `degreeV + 1` points; they are all zero when `points` is null.
    BezierSurface(int degreeU, int degreeV, const vec3<T>* points);

    /// Moving copies too, and leaves the source as it was.
    BezierSurface(const BezierSurface&) = default;
    BezierSurface& operator=(const BezierSurface&) = default;

    /// The box of the control points.
    SBox3 BoundingBox() const override;

    /// A row of vertices for each u, joined into triangles in every mode.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;
    EPrimitiveType PrimitiveType(const APrimitiveContext*) const override { return kTriangles; }

    /// The first control point.
    vec3<double> GeometryOffset() const override;

    /// Adds no outline.
    void GetSampleCurves(ListOfCurves<T>&, int) const override {}

    /// Replaces `derivatives` with DU and DV when `n` is positive, followed from 2 on by DUU, DVV
    /// and DUV.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int n,
                             ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(const vec2<T>& uv) const override;

    vec3<T> Position(T u, T v) const override;
    vec3<T> DU(T u, T v) const override;
    vec3<T> DV(T u, T v) const override;
    vec3<T> DUU(T u, T v) const override;
    vec3<T> DUV(T u, T v) const override;
    vec3<T> DVV(T u, T v) const override;

private:
    detail::TensorPatch<T> Patch() const;

    int mOrderU;
    int mOrderV;
    detail::SplineArray<vec3<T>> mControlPoints;
};

VEK_EXTERN_PRECISIONS(BezierSurface);

}  // namespace VEK::Objects
