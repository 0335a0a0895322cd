#pragma once

#include <span>

#include "vek/curves/detail/Homogeneous.h"
#include "vek/curves/detail/SpanBasis.h"
#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/VertexWriter.h"
#include "vek/surfaces/SurfacePatch.h"

namespace VEK::Objects::detail {

/// The mathematics of every spline surface: a view of a control net, stored row by row along u,
/// with a basis for each direction. When the net does not fit the bases, everything is zero.
template <class T>
class TensorPatch {
public:
    TensorPatch(const KnotVector<T>& u, const KnotVector<T>& v, std::span<const vec3<T>> points,
                std::span<const T> weights = {});

    vec3<T> Position(T u, T v) const;
    vec3<T> DU(T u, T v) const;
    vec3<T> DV(T u, T v) const;
    vec3<T> DUU(T u, T v) const;
    vec3<T> DUV(T u, T v) const;
    vec3<T> DVV(T u, T v) const;

    /// The `SamplePoints` of `surface`, whose intervals select fractions of the domain: triangles
    /// over a grid with a row for each u. The normals are the net's, or with `samplesNormal` those
    /// that `surface` gives.
    bool Tessellate(const SurfacePatch<T>& surface, bool samplesNormal, const vec3<double>& offset,
                    IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                    const APrimitiveContext* ctx) const;

private:
    class GridSampler;

    void WriteWithNormalsOf(const SurfacePatch<T>& surface, const ParamSteps<T>& rows,
                            const ParamSteps<T>& columns, const VertexWriter& out) const;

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
