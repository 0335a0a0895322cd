#pragma once

#include "vek/surfaces/RationalBSplineSurface.h"

namespace VEK::Objects {

/// A B-spline surface over explicit knots, optionally rational.
template <class T>
class VEK_API NurbsSurface : public RationalBSplineSurface<T> {
    VEK_IDENTITY(NurbsSurface, RationalBSplineSurface<T>)

public:
    using typename RationalBSplineSurface<T>::EBSplineType;

    /// A surface without control points.
    NurbsSurface() = default;

    /// Each direction needs count + degree + 1 knots, from index 0: further ones are ignored, and
    /// missing ones repeat the last. `weights` is read only when `rational`, and null stands for
    /// weights of 1. `type` matters only to `Knot`.
    NurbsSurface(int degreeU, int degreeV, int countU, int countV, const vec3<T>* points,
                 int knotCountU, int knotCountV, const T* knotsU, const T* knotsV, bool rational,
                 const T* weights, EBSplineType type);
};

VEK_EXTERN_PRECISIONS(NurbsSurface);

}  // namespace VEK::Objects
