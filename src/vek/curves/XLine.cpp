/*
 * Solves for both whole lines, then checks the ray's parameter alone, as this line has no ends.
 */
#include "vek/curves/XLine.h"

namespace VEK::Objects {

template <class T>
bool XLine<T>::ClosestPointTo(const Ray<T>& ray, T& s, T& t) const {
    this->Inner().ClosestPointTo(ray.Inner(), s, t);
    return t >= 0;
}

VEK_INSTANTIATE_PRECISIONS(XLine);

}  // namespace VEK::Objects
