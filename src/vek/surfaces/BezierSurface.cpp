/*
 * Evaluates a patch whose basis follows from its two orders alone, so no knots are stored and each
 * request for the patch makes the Bernstein bases anew. The base class holds the net, with as many
 * points in each direction as the order there. Normals are sampled through the object only when
 * its dynamic type is a derived one.
 */
#include "vek/surfaces/BezierSurface.h"

#include <typeinfo>

#include "vek/surfaces/detail/TensorPatch.h"

namespace VEK::Objects {

template <class T>
BezierSurface<T>::BezierSurface(int degreeU, int degreeV, const vec3<T>* points)
    : SplinePatch<T>(points, detail::OrderOf(degreeU), detail::OrderOf(degreeV)),
      mOrderU(detail::OrderOf(degreeU)),
      mOrderV(detail::OrderOf(degreeV)) {}

template <class T>
detail::TensorPatch<T> BezierSurface<T>::Patch() const {
    using Basis = detail::KnotVector<T>;
    return {Basis::Bernstein(mOrderU), Basis::Bernstein(mOrderV), this->mControlPoints};
}

template <class T>
bool BezierSurface<T>::SamplesNormal() const {
    // Only a derived class can have other normals than those of the net.
    return typeid(*this) != typeid(BezierSurface);
}

template <class T>
vec3<double> BezierSurface<T>::GeometryOffset() const {
    // An empty net has no first point to read, so the offset is then zero.
    return this->mControlPoints.empty() ? vec3<double>() : vec3<double>(this->mControlPoints[0]);
}

template <class T>
vec3<T> BezierSurface<T>::EvaluatePosition(const vec2<T>& uv, int n,
                                           ListOfPoints3D<T>& derivatives) const {
    const auto [u, v] = uv;
    derivatives.Clear();
    if (n >= 1) {
        derivatives.Add(this->DU(u, v));
        derivatives.Add(this->DV(u, v));
    }
    // The first derivatives are already in the list here, so the second ones start at index 2: `n`
    // = 2 gives five entries, and a larger `n` adds no more.
    if (n >= 2) {
        derivatives.Add(this->DUU(u, v));
        derivatives.Add(this->DVV(u, v));
        derivatives.Add(this->DUV(u, v));
    }
    return this->Position(u, v);
}

VEK_INSTANTIATE_PRECISIONS(BezierSurface);

}  // namespace VEK::Objects
