/*
 * Builds axes from a normal, a unit axis or two directions, by cross products or by a rotation.
 */
#include "vek/primitives/Frame.h"

#include <cmath>

#include "vek/math/Constants.h"

namespace VEK::Objects {

template <class T>
Frame<T> Frame<T>::OfNormal(const vec3<T>& normal) {
    const Frame world;
    // A normal along x has no usable cross product with the world's x. For (1, 0, 0) the result is
    // x = (0, 1, 0), y = (0, 0, 1).
    const bool alongX = std::abs(normal.y) < kTolerance && std::abs(normal.z) < kTolerance;
    const vec3<T> across = cross(normal, alongX ? world.y : world.x);
    return {NormalizeVec3(cross(across, normal)), NormalizeVec3(across), NormalizeVec3(normal)};
}

template <class T>
Frame<T> Frame<T>::TurnedOnto(const vec3<T>& axis) {
    const Frame world;
    const Angle<T> tilt{axis.z, std::hypot(axis.x, axis.y)};
    // Also keeps the division below from dividing by zero.
    if (tilt.sin == 0) return world;

    const vec3<T> hinge = cross(world.z, axis) / tilt.sin;
    const auto turned = [&](const vec3<T>& v) {  // Rodrigues' formula
        return tilt.cos * v + tilt.sin * cross(hinge, v) + (1 - tilt.cos) * dot(hinge, v) * hinge;
    };
    return {turned(world.x), turned(world.y), turned(world.z)};
}

template <class T>
Frame<T> Frame<T>::OfAxes(const vec3<T>& u, const vec3<T>& v) {
    const vec3<T> unitU = NormalizeVec3(u);
    const vec3<T> unitV = NormalizeVec3(v);
    // Normalized again, because unit vectors that are not perpendicular have a shorter cross
    // product.
    return {unitU, unitV, NormalizeVec3(cross(unitU, unitV))};
}

template struct Frame<float>;
template struct Frame<double>;

}  // namespace VEK::Objects
