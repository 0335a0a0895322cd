#pragma once

#include <algorithm>
#include <cmath>

#include "vek/intersection/detail/PlainShapes.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/XPlane.h"

// Parallelograms against round shapes: either an edge meets the shape, or the face alone does.

namespace VEK::Objects::detail {

/// Whether `point` lies straight above, on or below the face. A patch without area has no face.
template <class T>
bool IsOverFace(const PlainPatch<T>& patch, const vec3<T>& point) {
    const vec3<T> offset = point - patch.corner, normal = cross(patch.u, patch.v);
    const T whole = lengthSquared(normal);
    const T alongU = dot(cross(offset, patch.v), normal);
    const T alongV = dot(cross(patch.u, offset), normal);
    return whole > 0 && alongU >= 0 && alongU <= whole && alongV >= 0 && alongV <= whole;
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
    return IsOverFace(patch, circle.center) || HasEdgeWithin(patch, circle.center, circle.radius);
}

template <class T>
bool Meets(const PlainPatch<T>& patch, const PlainSphere<T>& sphere) {
    if (!IsOverFace(patch, sphere.center))
        return HasEdgeWithin(patch, sphere.center, sphere.radius);
    const vec3<T> normal = cross(patch.u, patch.v);
    return std::abs(dot(sphere.center - patch.corner, normal)) <= sphere.radius * length(normal);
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
    const vec3<T> normal = NormalizeVec3(cross(patch.u, patch.v));
    vec3<T> low, high;
    CylinderExtremePoints(cylinder.halfHeight, cylinder.radius, normal, low, high);
    const T height = dot(patch.corner, normal), reach = dot(high, normal);
    if (std::abs(height) > reach) return false;
    return IsOverFace(patch, reach > 0 ? height / reach * high : vec3<T>());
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
