#pragma once

#include <cmath>

#include "vek/intersection/detail/PlainShapes.h"
#include "vek/math/SBox3.h"
#include "vek/surfaces/XPlane.h"

// Planes against boxes and cylinders.

namespace VEK::Objects::detail {

/// The plane itself belongs to its positive side, so a solid that only rests on it is not cut.
template <class T>
bool IsCut(T lowestHeight, T highestHeight) {
    return lowestHeight < 0 && highestHeight >= 0;
}

template <class T>
bool Meets(const PlainPlane<T>& plane, const SBox3& box) {
    const auto [low, high] = ExtremeCorners(box, vec3<float>(plane.normal));
    return IsCut(plane.HeightOf(low), plane.HeightOf(high));
}

template <class T>
bool Meets(const PlainPlane<T>& plane, const ZCylinder<T>& cylinder) {
    vec3<T> low, high;
    CylinderExtremePoints(cylinder.halfHeight, cylinder.radius, plane.normal, low, high);
    return IsCut(plane.HeightOf(low), plane.HeightOf(high));
}

/// Uses only the size of the normal's sideways part: near the axis its direction is all rounding.
template <class T>
bool Meets(const PlainPlane<T>& plane, const PlainCylinder<T>& cylinder) {
    const vec2<T> normal = InMeridian(plane.normal, cylinder.axis);
    const T reach = normal.x * cylinder.radius + std::abs(normal.y) * cylinder.halfHeight;
    const T middle = plane.HeightOf(cylinder.center);
    return IsCut(middle - reach, middle + reach);
}

}  // namespace VEK::Objects::detail
