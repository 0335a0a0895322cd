/*
 * Solves for the two whole lines, then accepts only parameters on both rays.
 */
#include "vek/curves/Ray.h"

namespace VEK::Objects {

template <class T>
bool Ray<T>::ClosestPointTo(const Ray& other, T& s, T& t) const {
    this->Inner().ClosestPointTo(other.Inner(), s, t);
    return s >= 0 && t >= 0;
}

VEK_INSTANTIATE_PRECISIONS(Ray);

}  // namespace VEK::Objects
