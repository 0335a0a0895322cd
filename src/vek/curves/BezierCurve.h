#pragma once

#include "vek/curves/CurveSegment.h"

namespace VEK::Objects {

/// A polynomial curve over [0, 1], of any degree. Outside its interval the point and all its
/// derivatives are the zero vector.
template <class T>
class VEK_API BezierCurve : public CurveSegment<T> {
    VEK_IDENTITY(BezierCurve, CurveSegment<T>)

public:
    /// Copies `degree + 1` points; they are all zero when `points` is null.
    BezierCurve(int degree, const vec3<T>* points);

    /// The box of the control points.
    SBox3 BoundingBox() const override;

    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// The first control point.
    vec3<double> GeometryOffset() const override;

    /// The point and its derivatives come from one evaluation of the basis.
    vec3<T> EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const override;
    using CurveSegment<T>::EvaluatePosition;

    vec3<T> Position(T t) const override;
    vec3<T> PositionD(T t) const override;
    vec3<T> PositionDD(T t) const override;
    vec3<T> PositionDDD(T t) const override;
    T Curvature(T t) const override;

    /// The point of the curve, within its interval, that lies nearest to `point`.
    void ClosestPointTo(const vec3<T>& point, vec3<T>& closest) const;

private:
    template <int kDerivative>
    vec3<T> Derivative(T t) const;
};

VEK_EXTERN_PRECISIONS(BezierCurve);

}  // namespace VEK::Objects
