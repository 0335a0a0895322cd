#pragma once

#include <span>

#include "vek/curves/detail/Homogeneous.h"
#include "vek/curves/detail/SpanBasis.h"
#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/VertexWriter.h"
#include "vek/surfaces/SurfacePatch.h"

namespace VEK::Objects::detail {

/// Stands in for the weight sum that divides a rational patch. Its arguments are the basis values
/// of every control point along u and along v, numbered from 1; those off the span are 0.
template <class T>
class WeightSum {
public:
    virtual T operator()(const T* basisU, const T* basisV) const = 0;

protected:
    ~WeightSum() = default;
};

/// The mathematics of every spline surface: a view of a control net, stored row by row along u,
/// with a basis for each direction. When the net does not fit the bases, everything is zero.
template <class T>
class TensorPatch {
public:
    TensorPatch(const KnotVector<T>& u, const KnotVector<T>& v, std::span<const vec3<T>> points,
                std::span<const T> weights = {});

    vec3<T> Position(T u, T v) const;
    /// The point of a rational net with `sum` for its denominator; zero where that is 0.
    vec3<T> Position(T u, T v, const WeightSum<T>& sum) const;
    vec3<T> DU(T u, T v) const;
    vec3<T> DV(T u, T v) const;
    /// `Position`, with `DU` and `DV` in `du` and `dv`, from one evaluation of each basis.
    vec3<T> PositionWithTangents(T u, T v, vec3<T>& du, vec3<T>& dv) const;
    vec3<T> DUU(T u, T v) const;
    vec3<T> DUV(T u, T v) const;
    vec3<T> DVV(T u, T v) const;

    /// The `SamplePoints` of `surface`, whose intervals select fractions of the domain: triangles
    /// over a grid with a row for each u. The normals are the net's, or with `samplesNormal` those
    /// that `surface` gives. With `sum`, the positions of a rational net are divided by it.
    bool Tessellate(const SurfacePatch<T>& surface, bool samplesNormal, const vec3<double>& offset,
                    IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                    const APrimitiveContext* ctx, const WeightSum<T>* sum = nullptr) const;

private:
    class GridSampler;

    /// Works out each vertex on its own, with the normal of `surface` when `samplesNormal`.
    void WriteEachVertex(const SurfacePatch<T>& surface, bool samplesNormal,
                         const ParamSteps<T>& rows, const ParamSteps<T>& columns,
                         const VertexWriter& out, const WeightSum<T>* sum) const;

    vec4<T> Homogeneous(const BasisWindow<T>& u, int du, const BasisWindow<T>& v, int dv) const;

    /// A derivative along one direction alone.
    template <int kDu, int kDv>
    vec3<T> PureDerivative(T u, T v) const;

    KnotVector<T> mU;
    KnotVector<T> mV;
    WeightedPoints<T> mNet;
};

VEK_EXTERN_PRECISIONS(TensorPatch);

}  // namespace VEK::Objects::detail
