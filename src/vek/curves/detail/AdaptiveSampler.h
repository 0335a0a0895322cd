#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "vek/math/SBox3.h"
#include "vek/math/Vector.h"
#include "vek/primitives/SampleCounts.h"

namespace VEK::Objects::detail {

/// How far a line strip may stray from a curve of precision `T` that lies in `box`.
template <class T>
T SamplingTolerance(const SBox3& box, const APrimitiveContext* ctx) {
    constexpr double kSmallest = 1e-6;
    constexpr double kShareOfExtent = 0.00025;  // where counts are used as they are stored
    constexpr double kRoundingSteps = 2;
    if (box.IsEmpty()) return static_cast<T>(kSmallest);
    const double extent = box.LengthByAxis(box.LongestAxis());
    const double wanted = extent * kShareOfExtent / DetailScale(ctx);

    // Below the rounding of the coordinates, halving would only chase noise.
    const double reach = length(componentMax(abs(box.Min()), abs(box.Max())));
    const double noise = kRoundingSteps * std::numeric_limits<T>::epsilon() * reach;
    return static_cast<T>(std::max({kSmallest, wanted, noise}));
}

/// Hands `emit` points of the curve `pointAt`, in the order of their parameters, so close together
/// that no chord between them strays from the curve by `tolerance`.
template <class T, class PointAt, class Emit>
class AdaptiveSampler {
public:
    AdaptiveSampler(T tolerance, PointAt pointAt, Emit emit)
        : mTolerance(tolerance), mPointAt(pointAt), mEmit(emit) {}

    void Sample(T start, T end) {
        const Record first = At(start);
        const Record last = At(end);
        mEmit(first.point);
        RefineSegment(first, last, 1);
        mEmit(last.point);
    }

private:
    static constexpr int kMaxDepth = 20;

    /// Besides its middle a segment is tested this far from each end: at no simple fraction, where
    /// a regular wave might meet the chord again.
    static constexpr T kProbe = T(0.6897362819287);

    struct Record {
        T t;
        vec3<T> point;

        bool IsFinite() const { return std::isfinite(componentSum(point)); }
    };

    Record At(T t) { return {t, mPointAt(t)}; }

    /// Emits the points strictly between `a` and `b`.
    void RefineSegment(const Record& a, const Record& b, int depth) {
        if (depth > kMaxDepth) return;
        const Record middle = At((a.t + b.t) / 2);
        // No halving brings a stretch without finite points any closer to its chord.
        if (!a.IsFinite() && !middle.IsFinite() && !b.IsFinite()) return;
        if (IsClose(middle.point, (a.point + b.point) / 2) && IsCloseNear(a, b) &&
            IsCloseNear(b, a)) {
            return;
        }
        RefineSegment(a, middle, depth + 1);
        mEmit(middle.point);
        RefineSegment(middle, b, depth + 1);
    }

    bool IsCloseNear(const Record& near, const Record& far) {
        return IsClose(mPointAt(kProbe * near.t + (1 - kProbe) * far.t),
                       far.point + (near.point - far.point) * kProbe);
    }

    bool IsClose(const vec3<T>& onCurve, const vec3<T>& onChord) const {
        return length(vec3<double>(onCurve - onChord)) < mTolerance;
    }

    T mTolerance;
    PointAt mPointAt;
    Emit mEmit;
};

}  // namespace VEK::Objects::detail
