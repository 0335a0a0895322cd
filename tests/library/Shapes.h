#pragma once

#include <span>

#include "library/Inputs.h"
#include "vek/core/ARefCounted.h"
#include "vek/core/AutoPtr.h"

namespace VEK::Objects::Testing {

using AnyShape = AutoPtr<ARefCounted>;

/// One way to make a shape. The result is empty when memory runs out.
template <class T>
struct ShapeMaker {
    const char* name;
    AnyShape (*make)(Inputs<T>& in);
};

/// Every shape of the library, through each constructor that has geometry of its own to work out.
/// A shape that is added here goes through all the tests of this folder.
template <class T>
std::span<const ShapeMaker<T>> ShapeMakers();

}  // namespace VEK::Objects::Testing
