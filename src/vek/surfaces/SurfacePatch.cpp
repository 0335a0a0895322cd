/*
 * Gives a patch its drawn intervals, and curvatures and directions of zero where it has no formula
 * of its own.
 */
#include "vek/surfaces/SurfacePatch.h"

namespace VEK::Objects {

template <class T>
SurfacePatch<T>::SurfacePatch(float uLower, float uUpper, float vLower, float vUpper,
                              bool rectangular)
    : mIsRectangular(rectangular) {
    // A virtual call made during construction does not reach an override in a derived class.
    this->IntervalU().LowerUpper(uLower, uUpper);
    this->IntervalV().LowerUpper(vLower, vUpper);
}

template <class T>
void SurfacePatch<T>::PrincipalCurvature(T, T, T& k1, T& k2, vec3<T>& direction1,
                                         vec3<T>& direction2) const {
    k1 = k2 = 0;
    direction1 = direction2 = {};
}

VEK_INSTANTIATE_PRECISIONS(SurfacePatch);

}  // namespace VEK::Objects
