#pragma once

#include "vek/math/Vector.h"

namespace VEK::Objects::detail {

/// Rounded to single precision and widened again. Use it in place of two casts, which GCC 12 drops
/// once it has vectorised them.
inline double RoundedToFloat(double x) {
    const volatile float narrow = static_cast<float>(x);
    return narrow;
}

inline float RoundedToFloat(float x) { return x; }

template <AnyVector V>
V RoundedToFloat(const V& v) {
    return componentwise([](auto c) { return RoundedToFloat(c); }, v);
}

}  // namespace VEK::Objects::detail
