#pragma once

#include <algorithm>

#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// The part [lower, upper] of the parameter range [min, max] that is drawn. Lower never falls below
/// min, nor does upper rise above max; nothing keeps lower below upper.
template <class T>
class VEK_API ParamInterval {
public:
    /// The whole of [0, 1].
    constexpr ParamInterval() = default;
    /// The whole of [lower, upper].
    constexpr ParamInterval(T lower, T upper) : ParamInterval(lower, upper, lower, upper) {}
    constexpr ParamInterval(T lower, T upper, T min, T max) : mMin(min), mMax(max) {
        LowerUpper(lower, upper);
    }

    constexpr T Lower() const { return mLower; }
    constexpr void Lower(T lower) { mLower = std::max(lower, mMin); }

    constexpr T Upper() const { return mUpper; }
    constexpr void Upper(T upper) { mUpper = std::min(upper, mMax); }

    constexpr vec2<T> LowerUpper() const { return {mLower, mUpper}; }
    constexpr void LowerUpper(const vec2<T>& ends) { LowerUpper(ends.x, ends.y); }
    constexpr void LowerUpper(T lower, T upper) {
        Lower(lower);
        Upper(upper);
    }

    constexpr T Min() const { return mMin; }
    constexpr void Min(T min) {
        mMin = min;
        Lower(mLower);
    }

    constexpr T Max() const { return mMax; }
    constexpr void Max(T max) {
        mMax = max;
        Upper(mUpper);
    }

    constexpr bool IsPartial() const { return mLower != mMin || mUpper != mMax; }

    /// Lower for 0, upper for 1, and 0 for any other index.
    constexpr T operator[](int index) const {
        return index == 0 ? mLower : index == 1 ? mUpper : 0;
    }

    /// Compares all four values exactly.
    constexpr bool operator==(const ParamInterval&) const = default;

private:
    T mLower = 0;
    T mUpper = 1;
    T mMin = 0;
    T mMax = 1;
};

}  // namespace VEK::Objects
