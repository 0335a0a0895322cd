#pragma once

#include "vek/curves/SplineArray.h"
#include "vek/surfaces/SurfacePatch.h"

namespace VEK::Objects {

namespace detail {
template <class T>
class TensorPatch;
template <class T>
class WeightSum;
}  // namespace detail

/// What the surfaces over a control net have in common. It has no identity of its own.
/// A surface that found no memory for its arrays evaluates to zero, and sampling it answers false.
template <class T>
class VEK_API SplinePatch : public SurfacePatch<T> {
public:
    /// The box of the control points.
    SBox3 BoundingBox() const override;

    /// A row of vertices for each u, joined into triangles in every mode.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;
    EPrimitiveType PrimitiveType(const APrimitiveContext*) const override { return kTriangles; }

    /// Adds no outline.
    void GetSampleCurves(ListOfCurves<T>&, int) const override {}

    using SurfacePatch<T>::EvaluatePosition;
    vec3<T> EvaluatePosition(const vec2<T>& uv) const override;

    vec3<T> Position(T u, T v) const override;
    vec3<T> DU(T u, T v) const override;
    vec3<T> DV(T u, T v) const override;
    vec3<T> DUU(T u, T v) const override;
    vec3<T> DUV(T u, T v) const override;
    vec3<T> DVV(T u, T v) const override;

protected:
    SplinePatch() = default;
    SplinePatch(const vec3<T>* points, int countU, int countV);
    SplinePatch(const SplinePatch&) = default;
    SplinePatch& operator=(const SplinePatch&) = default;

    /// `Position` and `SamplePoints` with the positions of a rational net divided by `sum` in place
    /// of its own weight sum; a null `sum` leaves them the net's.
    vec3<T> PositionDividedBy(const detail::WeightSum<T>& sum, T u, T v) const;
    bool SampleDividedBy(const detail::WeightSum<T>* sum, IVertexBufferBuilder* vb,
                         IIndexBufferBuilder* ib, const ListOfInts& counts,
                         const APrimitiveContext* ctx) const;

    /// Whether every array of the surface got its memory.
    virtual bool HasArrays() const { return mControlPoints.IsOK(); }

    detail::SplineArray<vec3<T>> mControlPoints;  ///< a row for each step along u

private:
    /// The net together with this class's bases and weights.
    virtual detail::TensorPatch<T> Patch() const = 0;

    /// Whether `SamplePoints` asks `Normal` for each vertex, which is slower than using the net.
    virtual bool SamplesNormal() const { return false; }
};

VEK_EXTERN_PRECISIONS(SplinePatch);

}  // namespace VEK::Objects
