#pragma once

#include <cmath>
#include <concepts>

namespace VEK {

inline float AbsFloat(float x) { return std::fabs(x); }

/// The nearest whole number; halves go up, so -1.5 gives -1.
inline float RoundHalfUp(float x) { return std::floor(x + 0.5f); }

template <std::floating_point T>
T InverseSqrt(T x) {
    return 1 / std::sqrt(x);
}

}  // namespace VEK
