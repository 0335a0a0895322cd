#include "vek/surfaces/BezierSurface.h"

#include "vek/surfaces/detail/TensorPatch.h"

namespace VEK::Objects {

template <class T>
BezierSurface<T>::BezierSurface(int degreeU, int degreeV, const vec3<T>* points)
    : mOrderU(detail::OrderOf(degreeU)),
      mOrderV(detail::OrderOf(degreeV)),
      mControlPoints(detail::CopyOf(points, detail::NetSize(mOrderU, mOrderV))) {}

template <class T>
detail::TensorPatch<T> BezierSurface<T>::Patch() const {
    using Basis = detail::KnotVector<T>;
    return {Basis::Bernstein(mOrderU), Basis::Bernstein(mOrderV), mControlPoints};
}

template <class T>
vec3<double> BezierSurface<T>::GeometryOffset() const {
    return mControlPoints.empty() ? vec3<double>() : vec3<double>(mControlPoints.front());
}

template <class T>
SBox3 BezierSurface<T>::BoundingBox() const {
    SBox3 box;
    box.IncludePoints(static_cast<int>(mControlPoints.size()), mControlPoints.data());
    return box;
}

template <class T>
bool BezierSurface<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                    const ListOfInts& counts, const APrimitiveContext* ctx) const {
    return Patch().Tessellate(*this, this->ActiveGeometryOffset(ctx), vb, ib, counts, ctx);
}

template <class T>
vec3<T> BezierSurface<T>::EvaluatePosition(const vec2<T>& uv) const {
    return Position(uv.x, uv.y);
}

template <class T>
vec3<T> BezierSurface<T>::EvaluatePosition(const vec2<T>& uv, int n,
                                           ListOfPoints3D<T>& derivatives) const {
    const auto [u, v] = uv;
    derivatives.Clear();
    if (n >= 1) {
        derivatives.Add(DU(u, v));
        derivatives.Add(DV(u, v));
    }
    if (n >= 2) {
        derivatives.Add(DUU(u, v));
        derivatives.Add(DVV(u, v));
        derivatives.Add(DUV(u, v));
    }
    return Position(u, v);
}

template <class T>
vec3<T> BezierSurface<T>::Position(T u, T v) const {
    return Patch().Position(u, v);
}

template <class T>
vec3<T> BezierSurface<T>::DU(T u, T v) const {
    return Patch().DU(u, v);
}

template <class T>
vec3<T> BezierSurface<T>::DV(T u, T v) const {
    return Patch().DV(u, v);
}

template <class T>
vec3<T> BezierSurface<T>::DUU(T u, T v) const {
    return Patch().DUU(u, v);
}

template <class T>
vec3<T> BezierSurface<T>::DUV(T u, T v) const {
    return Patch().DUV(u, v);
}

template <class T>
vec3<T> BezierSurface<T>::DVV(T u, T v) const {
    return Patch().DVV(u, v);
}

VEK_INSTANTIATE_PRECISIONS(BezierSurface);

}  // namespace VEK::Objects
