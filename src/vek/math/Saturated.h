#pragma once

#include <algorithm>
#include <limits>

#include "vek/math/Vector.h"

namespace VEK::Objects {

/// `value` as the nearest finite `T`; NaN stays NaN. Unlike an infinity, the result can be
/// multiplied by 0 or taken from itself.
template <class T>
constexpr T Saturated(double value) {
    constexpr double kLargest = std::numeric_limits<T>::max();
    return static_cast<T>(std::clamp(value, -kLargest, kLargest));
}

template <class T>
constexpr vec3<T> Saturated(const vec3<double>& v) {
    return {Saturated<T>(v.x), Saturated<T>(v.y), Saturated<T>(v.z)};
}

}  // namespace VEK::Objects
