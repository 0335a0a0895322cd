#pragma once

#include <algorithm>
#include <cmath>

#include "vek/intersection/detail/PlainShapes.h"
#include "vek/math/SBox3.h"

// Spheres against planes and solids: the nearest point decides contact, the farthest containment.

namespace VEK::Objects::detail {

template <class T>
bool Meets(const PlainSphere<T>& sphere, const PlainPlane<T>& plane) {
    return std::abs(plane.HeightOf(sphere.center)) <= sphere.radius;
}

/// An axis-aligned box as the sphere tests see it: rounded to single precision.
template <class T>
struct RoundedBounds {
    template <class U>
    RoundedBounds(const vec3<U>& min, const vec3<U>& max)
        : min(Narrowed<T>(min)), max(Narrowed<T>(max)) {}

    vec3<T> min, max;
};

template <class T>
inline bool Meets(const PlainSphere<T>& sphere, const RoundedBounds<T>& box) {
    const vec3<T> nearest = componentMin(componentMax(sphere.center, box.min), box.max);
    return lengthSquared(nearest - sphere.center) <= Squared(sphere.radius);
}

/// Strictly: a corner on the sphere is outside.
template <class T>
bool Encloses(const PlainSphere<T>& sphere, const RoundedBounds<T>& box) {
    const vec3<T> toFarthest = componentMax(sphere.center - box.min, box.max - sphere.center);
    return lengthSquared(toFarthest) < Squared(sphere.radius);
}

template <class T>
inline bool Meets(const PlainSphere<T>& sphere, const SBox3& box) {
    return !box.IsEmpty() && Meets(sphere, RoundedBounds<T>(box.Min(), box.Max()));
}

template <class T>
bool Encloses(const PlainSphere<T>& sphere, const SBox3& box) {
    return Encloses(sphere, RoundedBounds<T>(box.Min(), box.Max()));
}

template <class T>
bool Encloses(const SBox3& box, const PlainSphere<T>& sphere) {
    return Encloses(box, sphere.center - sphere.radius) &&
           Encloses(box, sphere.center + sphere.radius);
}

/// The axes are taken in single precision.
template <class T>
PlainSphere<T> InFrameOf(const PlainBox<T>& box, const PlainSphere<T>& sphere) {
    const vec3<T> offset = sphere.center - box.center;
    const auto along = [&](int i) { return dot(offset, RoundedToFloat(box.axes[i])); };
    return {{along(0), along(1), along(2)}, sphere.radius};
}

template <class T>
RoundedBounds<T> InOwnFrame(const PlainBox<T>& box) {
    return {-box.halfLengths, box.halfLengths};
}

template <class T>
bool Meets(const PlainSphere<T>& sphere, const PlainBox<T>& box) {
    return Meets(InFrameOf(box, sphere), InOwnFrame(box));
}

template <class T>
bool Encloses(const PlainSphere<T>& sphere, const PlainBox<T>& box) {
    return Encloses(InFrameOf(box, sphere), InOwnFrame(box));
}

/// For a point in the meridian of a cylinder, measured from the middle of its axis.
template <class T>
T SquaredDistanceToCylinder(const vec2<T>& point, T halfHeight, T radius) {
    return lengthSquared(componentMax(abs(point) - vec2<T>(radius, halfHeight), vec2<T>()));
}

template <class T>
bool Meets(const PlainSphere<T>& sphere, const ZCylinder<T>& cylinder) {
    return SquaredDistanceToCylinder(InZMeridian(sphere.center), cylinder.halfHeight,
                                     cylinder.radius) <= Squared(sphere.radius);
}

template <class T>
bool Encloses(const ZCylinder<T>& cylinder, const PlainSphere<T>& sphere) {
    const vec2<T> reach = abs(InZMeridian(sphere.center)) + sphere.radius;
    return reach.x <= cylinder.radius && reach.y <= cylinder.halfHeight;
}

template <class T>
bool Meets(const PlainSphere<T>& sphere, const PlainCylinder<T>& cylinder) {
    const vec2<T> center = InMeridian(sphere.center - cylinder.center, cylinder.axis);
    return SquaredDistanceToCylinder(center, cylinder.halfHeight, cylinder.radius) <=
           Squared(sphere.radius);
}

/// In its meridian the cone is a trapezoid, which needs no apex.
template <class T>
bool Meets(const PlainSphere<T>& sphere, const PlainCone<T>& cone) {
    const vec2<T> center = InMeridian(sphere.center - cone.bottom, cone.axis);
    const vec2<T> bottomRim(cone.bottomRadius, 0), topRim(cone.topRadius, cone.height);
    const bool isInside = center.y > 0 && center.y < cone.height &&
                          center.x <= std::lerp(bottomRim.x, topRim.x, center.y / cone.height);
    const auto reachesEnd = [&](const vec2<T>& rim) {
        const vec2<T> nearest(std::min(center.x, rim.x), rim.y);
        return lengthSquared(center - nearest) <= Squared(sphere.radius);
    };
    return isInside || reachesEnd(bottomRim) || reachesEnd(topRim) ||
           SquaredDistanceToSegment(center, bottomRim, topRim) <= Squared(sphere.radius);
}

template <class T>
bool Encloses(const PlainSphere<T>& sphere, const PlainCone<T>& cone) {
    const vec2<T> center = InMeridian(sphere.center - cone.bottom, cone.axis);
    return length(center - vec2<T>(-cone.bottomRadius, 0)) <= sphere.radius &&
           length(center - vec2<T>(-cone.topRadius, cone.height)) <= sphere.radius;
}

template <class T>
bool Meets(const PlainSphere<T>& sphere, const PlainTorus<T>& torus) {
    const vec2<T> center = InMeridian(sphere.center - torus.center, torus.axis);
    return lengthSquared(center - vec2<T>(torus.majorRadius, 0)) <=
           Squared(sphere.radius + torus.minorRadius);
}

template <class T>
bool Encloses(const PlainSphere<T>& sphere, const PlainTorus<T>& torus) {
    const vec2<T> center = InMeridian(sphere.center - torus.center, torus.axis);
    return length(center - vec2<T>(-torus.majorRadius, 0)) + torus.minorRadius <= sphere.radius;
}

}  // namespace VEK::Objects::detail
