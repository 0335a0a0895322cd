#include "vek/surfaces/BSplineSurface.h"

#include "vek/curves/detail/Knots.h"
#include "vek/surfaces/detail/TensorPatch.h"

namespace VEK::Objects {

template <class T>
BSplineSurface<T>::BSplineSurface(int degreeU, int degreeV, const vec3<T>* points, int countU,
                                  int countV, EBSplineType type)
    : mType(type), mControlPoints(detail::CopyOf(points, detail::NetSize(countU, countV))) {
    if (mControlPoints.empty()) return;
    const auto direction = [type](int count, int order) {
        return Direction{count, order, detail::GeneratedKnots<T>(type, count, order)};
    };
    mU = direction(countU, detail::OrderOf(degreeU));
    mV = direction(countV, detail::OrderOf(degreeV));
}

template <class T>
void BSplineSurface<T>::Knot(int n, int order, T* x) const {
    detail::FillKnots(mType, n, order, x);
}

template <class T>
detail::TensorPatch<T> BSplineSurface<T>::Patch() const {
    return {detail::BasisOver(mU.knots, mU.count, mU.order),
            detail::BasisOver(mV.knots, mV.count, mV.order), mControlPoints, Weights()};
}

template <class T>
vec3<double> BSplineSurface<T>::GeometryOffset() const {
    return BoundingBox().Center();
}

template <class T>
SBox3 BSplineSurface<T>::BoundingBox() const {
    SBox3 box;
    box.IncludePoints(static_cast<int>(mControlPoints.size()), mControlPoints.data());
    return box;
}

template <class T>
bool BSplineSurface<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                     const ListOfInts& counts, const APrimitiveContext* ctx) const {
    return Patch().Tessellate(*this, this->ActiveGeometryOffset(ctx), vb, ib, counts, ctx);
}

template <class T>
vec3<T> BSplineSurface<T>::EvaluatePosition(const vec2<T>& uv) const {
    return Position(uv.x, uv.y);
}

template <class T>
vec3<T> BSplineSurface<T>::EvaluatePosition(const vec2<T>& uv, int n,
                                            ListOfPoints3D<T>& derivatives) const {
    derivatives.Clear();
    if (n >= 1) {
        derivatives.Add(DU(uv.x, uv.y));
        derivatives.Add(DV(uv.x, uv.y));
    }
    return EvaluatePosition(uv);
}

template <class T>
vec3<T> BSplineSurface<T>::Position(T u, T v) const {
    return Patch().Position(u, v);
}

template <class T>
vec3<T> BSplineSurface<T>::DU(T u, T v) const {
    return Patch().DU(u, v);
}

template <class T>
vec3<T> BSplineSurface<T>::DV(T u, T v) const {
    return Patch().DV(u, v);
}

template <class T>
vec3<T> BSplineSurface<T>::DUU(T u, T v) const {
    return Patch().DUU(u, v);
}

template <class T>
vec3<T> BSplineSurface<T>::DUV(T u, T v) const {
    return Patch().DUV(u, v);
}

template <class T>
vec3<T> BSplineSurface<T>::DVV(T u, T v) const {
    return Patch().DVV(u, v);
}

VEK_INSTANTIATE_PRECISIONS(BSplineSurface);

}  // namespace VEK::Objects
