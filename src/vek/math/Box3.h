#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// The bounds of a box, for exchange with single-precision code.
struct VEK_API Box3 {
    float minX = 0, minY = 0, minZ = 0;
    float maxX = 0, maxY = 0, maxZ = 0;
};

/// A set of faces of a box.
enum EBoxPlanes : int {
    kNoBoxPlanes = 0,
    kMinXPlane = 1,
    kMinYPlane = 2,
    kMinZPlane = 4,
    kMaxXPlane = 8,
    kMaxYPlane = 16,
    kMaxZPlane = 32,
    kAllBoxPlanes = 63
};

constexpr EBoxPlanes operator|(EBoxPlanes a, EBoxPlanes b) {
    return static_cast<EBoxPlanes>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace VEK::Objects
