#pragma once

#include <algorithm>
#include <limits>
#include <utility>

#include "vek/memory/New.h"
#include "vek/platform/Types.h"

namespace VEK::Objects::detail {

/// The control points, knots or weights that a spline owns. An array that could not get its memory
/// is empty and no longer OK, and so are its copies.
template <class Element>
class SplineArray {
public:
    SplineArray() = default;
    explicit SplineArray(size_t count, const Element& value = {}) {
        Allocate(count);
        std::fill(begin(), end(), value);
    }

    SplineArray(const SplineArray& other) { *this = other; }
    SplineArray(SplineArray&& other) noexcept { *this = std::move(other); }

    SplineArray& operator=(const SplineArray& other) {
        if (this == &other) return *this;
        // Failed first, so that a spline whose assignment throws half-way knows that it is broken.
        *this = Failed();
        if (other.IsOK()) Allocate(other.size());
        std::copy_n(other.data(), size(), data());
        return *this;
    }

    SplineArray& operator=(SplineArray&& other) noexcept {
        mElements = std::move(other.mElements);
        mSize = std::exchange(other.mSize, 0);
        mIsOK = other.mIsOK;
        return *this;
    }

    /// Stands for an array whose making ran out of memory.
    static SplineArray Failed() {
        SplineArray failed;
        failed.mIsOK = false;
        return failed;
    }

    bool IsOK() const { return mIsOK; }
    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }

    Element* data() { return mElements.get(); }
    const Element* data() const { return mElements.get(); }
    Element& operator[](size_t index) { return data()[index]; }
    const Element& operator[](size_t index) const { return data()[index]; }

    Element* begin() { return data(); }
    Element* end() { return data() + mSize; }
    const Element* begin() const { return data(); }
    const Element* end() const { return data() + mSize; }

private:
    void Allocate(size_t count) {
        if (count > 0) mElements.reset(NewArray<Element>(count));
        mSize = mElements ? count : 0;
        mIsOK = mSize == count;
    }

    OwnedArray<Element> mElements;
    size_t mSize = 0;
    bool mIsOK = true;
};

/// A copy of a caller's `count` elements; as many of `absent` when there is no array.
template <class Element>
SplineArray<Element> CopyOf(const Element* elements, int count, const Element& absent = {}) {
    SplineArray<Element> copy(std::max(count, 0), absent);
    if (elements) std::copy_n(elements, copy.size(), copy.data());
    return copy;
}

/// A number of elements worked out from a caller's counts; 0 when no array can have that many.
constexpr int ArraySize(i64 count) {
    return count > 0 && count <= std::numeric_limits<int>::max() ? static_cast<int>(count) : 0;
}

/// The number of points in a control net.
constexpr int NetSize(int countU, int countV) {
    return countU > 0 ? ArraySize(i64{countU} * countV) : 0;
}

/// One more than `degree`, as far as an int reaches.
constexpr int OrderOf(int degree) {
    return degree < std::numeric_limits<int>::max() ? degree + 1 : degree;
}

/// Whether a spline of this order over `count` control points is worth setting up. The work grows
/// with the square of the order, so an order far beyond the count is taken for a mistake.
constexpr bool IsPlausibleOrder(int order, int count) {
    constexpr int kLargestSurplus = 256;
    return order >= 1 && count >= 1 && order - count <= kLargestSurplus;
}

}  // namespace VEK::Objects::detail
