#include "vek/surfaces/RationalBSplineSurface.h"

namespace VEK::Objects {

template <class T>
RationalBSplineSurface<T>::RationalBSplineSurface(int degreeU, int degreeV, const vec4<T>* points,
                                                  int countU, int countV, EBSplineType type)
    : RationalBSplineSurface(degreeU, degreeV, nullptr, nullptr, countU, countV, type) {
    if (!points || !RationalBSplineSurface::HasArrays()) return;
    for (size_t i = 0; i < mWeights.size(); ++i) {
        this->mControlPoints[i] = points[i].xyz();
        mWeights[i] = points[i].w;
    }
}

template <class T>
RationalBSplineSurface<T>::RationalBSplineSurface(int degreeU, int degreeV, const vec3<T>* points,
                                                  const T* weights, int countU, int countV,
                                                  EBSplineType type)
    : BSplineSurface<T>(degreeU, degreeV, points, countU, countV, type),
      mWeights(detail::CopyOf(weights, detail::NetSize(countU, countV), T(1))) {}

template <class T>
T RationalBSplineSurface<T>::SumRationalBasis(const T* weights, const T* basisU, const T* basisV,
                                              int countU, int countV) const {
    if (!weights || !basisU || !basisV) return 0;
    T sum = 0;
    for (i64 i = 1; i <= countU; ++i) {
        if (basisU[i] == 0) continue;
        for (i64 j = 1; j <= countV; ++j) {
            if (basisV[j] != 0) sum += basisU[i] * weights[(i - 1) * countV + j - 1] * basisV[j];
        }
    }
    return sum;
}

VEK_INSTANTIATE_PRECISIONS(RationalBSplineSurface);

}  // namespace VEK::Objects
