#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "vek/intersection/detail/PlainShapes.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/XPlane.h"

// Parallelograms against round shapes: either an edge meets the shape, or the face alone does.

namespace VEK::Objects::detail {

/// The distance from the face to a point that lies straight above, on or below it; none for any
/// other point. A patch so thin that rounding decides its normal has no face, only edges.
template <class T>
std::optional<double> DistanceOverFace(const PlainPatch<T>& patch, const vec3<T>& point) {
    const vec3<double> u(patch.u), v(patch.v), offset(point - patch.corner);
    const vec3<double> normal = cross(u, v);
    const double whole = lengthSquared(normal);
    if (whole <= std::numeric_limits<double>::epsilon() * lengthSquared(u) * lengthSquared(v)) {
        return std::nullopt;
    }
    const auto isFraction = [whole](double part) { return 0 <= part && part <= whole; };
    if (!isFraction(dot(cross(offset, v), normal)) || !isFraction(dot(cross(u, offset), normal))) {
        return std::nullopt;
    }
    return std::abs(dot(offset, normal)) / std::sqrt(whole);
}

template <class T>
bool HasEdgeWithin(const PlainPatch<T>& patch, const vec3<T>& point, T distance) {
    const auto corners = patch.Corners();
    for (int i = 0; i < 4; ++i) {
        const T apartSquared = SquaredDistanceToSegment(point, corners[i], corners[(i + 1) % 4]);
        if (apartSquared <= Squared(distance)) return true;
    }
    return false;
}

/// The circle is taken to lie in the patch's plane: over the face, its height does not count.
template <class T>
bool Meets(const PlainPatch<T>& patch, const PlainCircle<T>& circle) {
    return DistanceOverFace(patch, circle.center) ||
           HasEdgeWithin(patch, circle.center, circle.radius);
}

template <class T>
bool Meets(const PlainPatch<T>& patch, const PlainSphere<T>& sphere) {
    const std::optional<double> distance = DistanceOverFace(patch, sphere.center);
    return distance ? *distance <= sphere.radius
                    : HasEdgeWithin(patch, sphere.center, sphere.radius);
}

template <class T>
bool Encloses(const PlainSphere<T>& sphere, const PlainPatch<T>& patch) {
    return std::ranges::all_of(patch.Corners(), [&](const vec3<T>& corner) {
        return lengthSquared(corner - sphere.center) <= Squared(sphere.radius);
    });
}

template <class T>
bool Encloses(const ZCylinder<T>& cylinder, const PlainPatch<T>& patch) {
    return std::ranges::all_of(patch.Corners(), [&](const vec3<T>& corner) {
        return std::abs(corner.z) <= cylinder.halfHeight &&
               Squared(corner.x) + Squared(corner.y) <= Squared(cylinder.radius);
    });
}

/// For the edge that rises from `lower` to `upper`.
template <class T>
bool EdgeMeets(const vec3<T>& lower, const vec3<T>& upper, const ZCylinder<T>& cylinder) {
    const T top = cylinder.halfHeight, bottom = -top;
    if (upper.z < bottom || lower.z > top) return false;
    vec3<T> from = lower, to = upper;
    if (lower.z < bottom) IntersectSegmentWithZPlane(lower, upper, bottom, from);
    if (upper.z > top) IntersectSegmentWithZPlane(upper, lower, top, to);
    return SquaredDistanceToSegment(vec2<T>(), {from.x, from.y}, {to.x, to.y}) <=
           Squared(cylinder.radius);
}

/// When no edge meets the cylinder, the plane's section of it lies wholly on the face or wholly off
/// it, and any one point of the section tells which.
template <class T>
bool FaceMeets(const PlainPatch<T>& patch, const ZCylinder<T>& cylinder) {
    // In double, since the normal's squared length is a fourth power of the edges.
    const vec3<T> normal(NormalizeVec3(cross(vec3<double>(patch.u), vec3<double>(patch.v))));
    vec3<T> low, high;
    CylinderExtremePoints(cylinder.halfHeight, cylinder.radius, normal, low, high);
    const T height = dot(patch.corner, normal), reach = dot(high, normal);
    if (std::abs(height) > reach) return false;
    return DistanceOverFace(patch, reach > 0 ? height / reach * high : vec3<T>()).has_value();
}

/// `corners` are those of a parallelogram, sorted by z, the first opposite the last. One that only
/// touches the cylinder's bottom from below misses it.
template <class T>
bool Meets(const vec3<T> (&corners)[4], const ZCylinder<T>& cylinder) {
    const auto& [lowest, side, otherSide, highest] = corners;
    if (highest.z <= -cylinder.halfHeight || lowest.z > cylinder.halfHeight) return false;
    return EdgeMeets(lowest, side, cylinder) || EdgeMeets(side, highest, cylinder) ||
           EdgeMeets(lowest, otherSide, cylinder) || EdgeMeets(otherSide, highest, cylinder) ||
           FaceMeets(PlainPatch<T>{lowest, side - lowest, otherSide - lowest}, cylinder);
}

}  // namespace VEK::Objects::detail
