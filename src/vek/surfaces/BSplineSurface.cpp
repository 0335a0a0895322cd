/*
 * Builds the knots of both directions once, at construction, and evaluates through a tensor patch
 * put together from them on request. The control points live in the base class, and the patch
 * comes out empty unless they and both knot arrays are there. Weights come from a virtual call, so
 * a derived class can turn the same evaluation rational.
 */
#include "vek/surfaces/BSplineSurface.h"

#include <typeinfo>

#include "vek/curves/detail/Knots.h"
#include "vek/surfaces/detail/TensorPatch.h"

namespace VEK::Objects {

template <class T>
BSplineSurface<T>::BSplineSurface(int degreeU, int degreeV, const vec3<T>* points, int countU,
                                  int countV, EBSplineType type)
    : SplinePatch<T>(points, countU, countV), mType(type) {
    // Without points both directions keep count and order 0 and no knots are generated.
    if (this->mControlPoints.empty()) return;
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
bool BSplineSurface<T>::HasArrays() const {
    return SplinePatch<T>::HasArrays() && mU.knots.IsOK() && mV.knots.IsOK();
}

template <class T>
detail::TensorPatch<T> BSplineSurface<T>::Patch() const {
    // This must come before the bases are built, since they read the knot arrays.
    if (!HasArrays()) return {{}, {}, {}};
    return {detail::BasisOver(mU.knots, mU.count, mU.order),
            detail::BasisOver(mV.knots, mV.count, mV.order), this->mControlPoints, Weights()};
}

template <class T>
vec3<double> BSplineSurface<T>::GeometryOffset() const {
    return this->BoundingBox().Center();
}

template <class T>
vec3<T> BSplineSurface<T>::EvaluatePosition(const vec2<T>& uv, int n,
                                            ListOfPoints3D<T>& derivatives) const {
    // Cleared whatever `n` is, so a call with 0 leaves the list empty.
    derivatives.Clear();
    // A derived class may have a position or derivatives of its own.
    if (n >= 1 && typeid(*this) == typeid(BSplineSurface)) {
        // One pass over the patch serves all three results, which holds only for exactly this
        // class. Any other type takes the path below, through DU, DV and its own position.
        vec3<T> du, dv;
        const vec3<T> position = Patch().PositionWithTangents(uv.x, uv.y, du, dv);
        derivatives.Add(du);
        derivatives.Add(dv);
        return position;
    }
    if (n >= 1) {
        derivatives.Add(this->DU(uv.x, uv.y));
        derivatives.Add(this->DV(uv.x, uv.y));
    }
    return EvaluatePosition(uv);
}

VEK_INSTANTIATE_PRECISIONS(BSplineSurface);

}  // namespace VEK::Objects
