#pragma once

#include <cmath>
#include <optional>

#include "vek/math/Tolerance.h"
#include "vek/math/Vector.h"
#include "vek/primitives/ListOfPoints3D.h"

// What circles and circular arcs work out alike.

namespace VEK::Objects::detail {

template <class T>
struct Circumcircle {
    vec3<T> center;
    T radius;
    vec3<T> normal;  ///< the points run counter-clockwise about it
};

/// None for points in a line, and where the circle is too large for `T`.
template <class T>
std::optional<Circumcircle<T>> CircleThrough(const vec3<T>& p1, const vec3<T>& p2,
                                             const vec3<T>& p3) {
    // Measured from the middle point, so that no precision is lost far from the origin.
    const vec3<double> middle(p2);
    const vec3<double> back = vec3<double>(p1) - middle;
    const vec3<double> ahead = vec3<double>(p3) - middle;
    const vec3<double> normal = cross(ahead, back);
    if (IsNegligible(normal)) return std::nullopt;

    const vec3<double> toCenter =
        cross(lengthSquared(ahead) * back - lengthSquared(back) * ahead, normal) /
        (2 * lengthSquared(normal));
    const Circumcircle<T> circle{vec3<T>(middle + toCenter), static_cast<T>(length(toCenter)),
                                 vec3<T>(NormalizeVec3(normal))};
    if (!std::isfinite(circle.radius + length(vec3<double>(circle.center)))) return std::nullopt;
    return circle;
}

/// Empties `derivatives`; for an `order` above 0 it receives the clockwise tangent and then
/// `toCenter`, both as long as the radius.
template <class T>
void SetCircleDerivatives(const vec3<T>& normal, const vec3<T>& toCenter, int order,
                          ListOfPoints3D<T>& derivatives) {
    derivatives.Clear();
    if (order > 0 && derivatives.Add(cross(normal, toCenter))) derivatives.Add(toCenter);
}

}  // namespace VEK::Objects::detail
