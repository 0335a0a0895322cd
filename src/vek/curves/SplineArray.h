#pragma once

#include <algorithm>
#include <limits>
#include <vector>

#include "vek/memory/ProtocolAllocator.h"

namespace VEK::Objects::detail {

/// The control points, knots or weights that a spline owns.
template <class Element>
using SplineArray = std::vector<Element, ProtocolAllocator<Element>>;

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
