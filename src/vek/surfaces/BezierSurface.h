#pragma once

#include "vek/surfaces/SplinePatch.h"

namespace VEK::Objects {

/// A polynomial patch over [0, 1] x [0, 1], of any degrees. It also evaluates beyond that square.
/// A derived class that overrides `Normal` is drawn with those normals, brought to unit length.
template <class T>
class VEK_API BezierSurface : public SplinePatch<T> {
    VEK_IDENTITY(BezierSurface, SurfacePatch<T>)

public:
    /// Copies `degreeU + 1` rows of `degreeV + 1` points; they are all zero when `points` is null.
    BezierSurface(int degreeU, int degreeV, const vec3<T>* points);

    /// Moving copies too, and leaves the source as it was.
    BezierSurface(const BezierSurface&) = default;
    BezierSurface& operator=(const BezierSurface&) = default;

    /// The first control point.
    vec3<double> GeometryOffset() const override;

    /// Replaces `derivatives` with DU and DV when `n` is positive, followed from 2 on by DUU, DVV
    /// and DUV.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int n,
                             ListOfPoints3D<T>& derivatives) const override;
    using SplinePatch<T>::EvaluatePosition;

private:
    detail::TensorPatch<T> Patch() const override;
    bool SamplesNormal() const override;

    int mOrderU;
    int mOrderV;
};

VEK_EXTERN_PRECISIONS(BezierSurface);

}  // namespace VEK::Objects
