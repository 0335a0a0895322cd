#pragma once

#include <algorithm>
#include <cmath>

#include "vek/primitives/ParamInterval.h"

namespace VEK::Objects {

/// `count` evenly spaced parameters, to be indexed or walked with a range-based `for`.
///
/// Each is worked out from its index, so no error builds up: the first is exactly `first`, the last
/// exactly `last`, and none lies outside the two. A single step is `first`.
template <class T>
class ParamSteps {
public:
    class Iterator {
    public:
        Iterator(const ParamSteps& steps, int index) : mSteps(&steps), mIndex(index) {}

        T operator*() const { return (*mSteps)[mIndex]; }
        void operator++() { ++mIndex; }
        bool operator==(const Iterator&) const = default;

    private:
        const ParamSteps* mSteps;
        int mIndex;
    };

    /// A negative count gives no steps.
    ParamSteps(T first, T last, int count)
        : mFirst(first), mLast(last), mCount(std::max(count, 0)), mGaps(std::max(mCount - 1, 1)) {}
    ParamSteps(const ParamInterval<T>& interval, int count)
        : ParamSteps(interval.Lower(), interval.Upper(), count) {}

    int Count() const { return mCount; }
    T operator[](int index) const {
        return static_cast<T>(std::lerp(mFirst, mLast, index / mGaps));
    }

    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, mCount}; }

private:
    double mFirst;
    double mLast;
    int mCount;
    double mGaps;
};

}  // namespace VEK::Objects
