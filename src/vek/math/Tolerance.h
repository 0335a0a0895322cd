#pragma once

#include <cmath>

#include "vek/math/Constants.h"
#include "vek/math/Vector.h"

namespace VEK::Objects {

/// Whether every component is below `kTolerance` in magnitude.
template <class T>
bool IsNegligible(const vec3<T>& v) {
    return all(componentwise([](T c) { return std::abs(c) < kTolerance; }, v));
}

/// Whether some component is above `kTolerance` in magnitude.
template <class T>
bool HasDirection(const vec3<T>& v) {
    return std::abs(v.x) > kTolerance || std::abs(v.y) > kTolerance || std::abs(v.z) > kTolerance;
}

/// Whether the dot product is below `kTolerance` in magnitude, so the lengths matter.
template <class T>
bool ArePerpendicular(const vec3<T>& a, const vec3<T>& b) {
    return std::abs(dot(a, b)) < kTolerance;
}

}  // namespace VEK::Objects
