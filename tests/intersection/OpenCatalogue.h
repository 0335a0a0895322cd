#pragma once

#include <type_traits>

#include "vek/intersection/IntersectionTest.h"

namespace VEK::Objects::Testing {

template <class T>
using OtherPrecision = std::conditional_t<std::is_same_v<T, float>, double, float>;

/// The catalogue with its protected tests.
template <class T>
struct OpenCatalogue : IntersectionTest<T> {
    using IntersectionTest<T>::IntersectOnOnePlane;
};

}  // namespace VEK::Objects::Testing
