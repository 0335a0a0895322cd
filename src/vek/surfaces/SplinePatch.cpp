/*
 * Routes evaluation and sampling of a control net to a `TensorPatch`, which the derived class
 * supplies through `Patch()` for each call. A caller may replace the weight sum for positions and
 * sampling; the derivatives take no such sum and rest on the patch alone.
 */
#include "vek/surfaces/SplinePatch.h"

#include "vek/surfaces/detail/TensorPatch.h"

namespace VEK::Objects {

template <class T>
SplinePatch<T>::SplinePatch(const vec3<T>* points, int countU, int countV)
    : mControlPoints(detail::CopyOf(points, detail::NetSize(countU, countV))) {}

template <class T>
SBox3 SplinePatch<T>::BoundingBox() const {
    SBox3 box;
    // By the convex hull property of B-splines, this box holds the surface while no weight is
    // negative, though it may be larger than needed.
    box.IncludePoints(static_cast<int>(mControlPoints.size()), mControlPoints.data());
    return box;
}

template <class T>
bool SplinePatch<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                  const ListOfInts& counts, const APrimitiveContext* ctx) const {
    return SampleDividedBy(nullptr, vb, ib, counts, ctx);
}

template <class T>
bool SplinePatch<T>::SampleDividedBy(const detail::WeightSum<T>* sum, IVertexBufferBuilder* vb,
                                     IIndexBufferBuilder* ib, const ListOfInts& counts,
                                     const APrimitiveContext* ctx) const {
    // Comes before `Patch()` so that no array without memory is sampled. The check is virtual,
    // which lets derived classes include their own arrays.
    if (!HasArrays()) return false;
    return Patch().Tessellate(*this, SamplesNormal(), this->ActiveGeometryOffset(ctx), vb, ib,
                              counts, ctx, sum);
}

template <class T>
vec3<T> SplinePatch<T>::EvaluatePosition(const vec2<T>& uv) const {
    // The virtual call matters: a derived `Position`, such as one with its own weight sum, also
    // answers here.
    return Position(uv.x, uv.y);
}

template <class T>
vec3<T> SplinePatch<T>::Position(T u, T v) const {
    return Patch().Position(u, v);
}

template <class T>
vec3<T> SplinePatch<T>::PositionDividedBy(const detail::WeightSum<T>& sum, T u, T v) const {
    return Patch().Position(u, v, sum);
}

template <class T>
vec3<T> SplinePatch<T>::DU(T u, T v) const {
    return Patch().DU(u, v);
}

template <class T>
vec3<T> SplinePatch<T>::DV(T u, T v) const {
    return Patch().DV(u, v);
}

template <class T>
vec3<T> SplinePatch<T>::DUU(T u, T v) const {
    return Patch().DUU(u, v);
}

template <class T>
vec3<T> SplinePatch<T>::DUV(T u, T v) const {
    return Patch().DUV(u, v);
}

template <class T>
vec3<T> SplinePatch<T>::DVV(T u, T v) const {
    return Patch().DVV(u, v);
}

VEK_INSTANTIATE_PRECISIONS(SplinePatch);

}  // namespace VEK::Objects
