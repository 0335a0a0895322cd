#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "vek/math/Constants.h"
#include "vek/primitives/ParamInterval.h"

namespace VEK::Objects::detail {

/// `end`, raised by as few `kFloatTurn`s as leave it no lower than `start`.
template <class T>
T LiftedAbove(T start, T end) {
    if (!(start > end)) return end;
    const T turns = std::ceil((start - end) / kFloatTurn);
    // Rounding at huge angles is coarser than a turn, and could land anywhere.
    return std::clamp<T>(end + turns * kFloatTurn, start, start + kFloatTurn);
}

/// The angles that an arc passes, in radians, always upwards. The whole turn by default.
class AngleRange {
public:
    AngleRange() = default;

    /// An `end` below `start` is lifted.
    template <class T>
    AngleRange(T start, T end) : mStart(start), mEnd(LiftedAbove(start, end)) {}

    double Start() const { return mStart; }
    double End() const { return mEnd; }
    double Sweep() const { return mEnd - mStart; }

    /// `Start()` at 0 and `End()` at 1; finite for any finite `t`.
    double At(double t) const {
        constexpr double kLargest = std::numeric_limits<double>::max();
        return std::clamp(std::lerp(mStart, mEnd, t), -kLargest, kLargest);
    }

    template <class T>
    AngleRange Part(const ParamInterval<T>& interval) const {
        return {At(interval.Lower()), At(interval.Upper())};
    }

    /// How far on from the start the direction `angle` is first met: less than a turn.
    double DistanceTo(double angle) const {
        const double ahead = std::fmod(angle - mStart, kTurn);
        return ahead < 0 ? ahead + kTurn : ahead;
    }

    bool Covers(double angle) const { return DistanceTo(angle) <= Sweep(); }

private:
    double mStart = 0;
    double mEnd = kTurn;
};

}  // namespace VEK::Objects::detail
