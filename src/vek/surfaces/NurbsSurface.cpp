/*
 * Builds a B-spline surface through the rational base class, then overwrites the knots that the
 * base set up with the caller's.
 */
#include "vek/surfaces/NurbsSurface.h"

#include <iterator>

namespace VEK::Objects {
namespace {

/// Overwrites `knots` from index 1 on.
template <class T>
void TakeKnots(const T* given, int count, detail::SplineArray<T>& knots) {
    const i64 available = given ? count : 0;
    // Index 0 keeps its value and seeds the fill when nothing is given. Knots {0, 0, 1} for five
    // places become 0, 0, 1, 1, 1.
    for (i64 i = 1; i < std::ssize(knots); ++i) {
        knots[i] = i <= available ? given[i - 1] : knots[i - 1];
    }
}

}  // namespace

template <class T>
NurbsSurface<T>::NurbsSurface(int degreeU, int degreeV, int countU, int countV,
                              const vec3<T>* points, int knotCountU, int knotCountV,
                              const T* knotsU, const T* knotsV, bool rational, const T* weights,
                              EBSplineType type)
    : RationalBSplineSurface<T>(degreeU, degreeV, points, rational ? weights : nullptr, countU,
                                countV, type) {
    TakeKnots(knotsU, knotCountU, this->mU.knots);
    TakeKnots(knotsV, knotCountV, this->mV.knots);
    // The base filled in weights of 1; dropping them makes the surface polynomial.
    if (!rational) this->mWeights = detail::SplineArray<T>();
}

VEK_INSTANTIATE_PRECISIONS(NurbsSurface);

}  // namespace VEK::Objects
