#pragma once

#include "vek/intersection/IntersectionTest.h"

namespace VEK::Objects::Testing {

/// The catalogue with its protected tests.
template <class T>
struct OpenCatalogue : IntersectionTest<T> {
    using IntersectionTest<T>::IntersectOnOnePlane;
};

}  // namespace VEK::Objects::Testing
