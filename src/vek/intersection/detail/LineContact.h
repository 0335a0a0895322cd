#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "vek/intersection/detail/PlainShapes.h"
#include "vek/math/Constants.h"

// Lines against flat shapes, and rays against solids. Finite operands can still overflow, so every
// test lets a NaN fail or fall away before it reaches an out parameter.

namespace VEK::Objects::detail {

/// A range of a line's parameter, at first the whole line.
template <class T>
struct Chord {
    T enter = -kUnbounded;
    T leave = kUnbounded;

    void EnterAt(T t) { enter = std::max(enter, t); }
    void LeaveAt(T t) { leave = std::min(leave, t); }

    bool IsEmpty() const { return enter > leave; }
    bool IsOnRay() const { return !IsEmpty() && leave >= 0; }
};

enum class Passage { kAbove, kBelow, kWithin, kRising, kFalling };

/// How the line passes the plane. Only a rising or a falling one writes `t`.
template <class T, class U>
Passage PassageThrough(const PlainLine<T>& line, const PlainPlane<U>& plane, T& t) {
    const PlainPlane<T> converted{vec3<T>(plane.normal), static_cast<T>(plane.offset)};
    const T climb = dot(converted.normal, line.direction);
    if (std::abs(climb) >= kTolerance) {
        const T crossing = -converted.HeightOf(line.point) / climb;
        if (!std::isnan(crossing)) {
            t = crossing;
            return climb > 0 ? Passage::kRising : Passage::kFalling;
        }
    }
    const U height = plane.HeightOf(vec3<U>(line.point));
    if (std::abs(height) < kTolerance) return Passage::kWithin;
    return height > 0 ? Passage::kAbove : Passage::kBelow;
}

template <class T, class U>
bool LineMeets(const PlainLine<T>& line, const PlainPlane<U>& plane, T& t) {
    const Passage passage = PassageThrough(line, plane, t);
    return passage != Passage::kAbove && passage != Passage::kBelow;
}

template <class T>
bool RayMeets(const PlainLine<T>& ray, const PlainPlane<T>& plane, T& t) {
    const Passage passage = PassageThrough(ray, plane, t);
    if (passage == Passage::kRising || passage == Passage::kFalling) return t > 0;
    return passage == Passage::kWithin;
}

template <class T, class U>
bool LineMeets(const PlainLine<T>& line, const PlainRegion<U>& region, T& tmin, T& tmax) {
    Chord<T> chord;
    for (const PlainPlane<U>& plane : std::span(region.planes).first(region.count)) {
        T t = 0;
        const Passage passage = PassageThrough(line, plane, t);
        if (passage == Passage::kRising) chord.EnterAt(t);
        if (passage == Passage::kFalling) chord.LeaveAt(t);
        if (passage == Passage::kBelow || chord.IsEmpty()) return false;
    }
    tmin = chord.enter;
    tmax = chord.leave;
    return true;
}

/// Solves point + t direction = corner + a u + b v by Cramer's rule.
template <class T>
bool LineMeets(const PlainLine<T>& line, const PlainPatch<T>& patch, T& t) {
    const vec3<T> acrossV = cross(line.direction, patch.v);
    const T determinant = dot(patch.u, acrossV);
    if (std::abs(determinant) < kTolerance) return false;

    const auto isFraction = [determinant](T numerator) {
        return std::min<T>(determinant, 0) <= numerator && numerator <= std::max<T>(determinant, 0);
    };
    const vec3<T> offset = line.point - patch.corner;
    if (!isFraction(dot(offset, acrossV))) return false;
    const vec3<T> acrossU = cross(offset, patch.u);
    if (!isFraction(dot(line.direction, acrossU))) return false;

    const T crossing = dot(acrossU, patch.v) / determinant;
    if (std::isnan(crossing)) return false;
    t = crossing;
    return true;
}

/// Half the chord of a line that passes the sphere's centre at the length of `offset`. None for a
/// line that misses the sphere or only touches it.
template <class T>
inline std::optional<T> HalfChord(const PlainSphere<T>& sphere, const vec3<T>& offset) {
    const T squared = Squared(sphere.radius) - lengthSquared(offset);
    return squared >= kTolerance ? std::optional(std::sqrt(squared)) : std::nullopt;
}

template <class T>
inline bool RayMeets(const PlainLine<T>& ray, const PlainSphere<T>& sphere, T& tmin, T& tmax) {
    const vec3<T> toCenter = sphere.center - ray.point;
    std::optional<T> half = HalfChord(sphere, cross(toCenter, ray.direction));
    if (!half) return false;

    // The cross product is the quickest way to the line's distance, but it is zero for a ray
    // without direction. A sphere that lies wholly ahead proves that there is one.
    const T middle = dot(toCenter, ray.direction);
    const bool isAhead = middle > *half;
    if (!isAhead) [[unlikely]] {
        half = HalfChord(sphere, toCenter - middle * ray.direction);
        if (!half) return false;
    }
    tmin = middle - *half;
    tmax = middle + *half;
    return isAhead || middle + *half >= 0;
}

/// Narrows `chord` to the slab whose middle plane is `distance` away and is neared at `speed`.
/// False when nothing of the ray is left.
template <class T>
inline bool ClipToSlab(Chord<T>& chord, T distance, T speed, T halfWidth) {
    if (std::abs(speed) <= kTolerance) return std::abs(distance) <= halfWidth;
    const T first = (distance - halfWidth) / speed, second = (distance + halfWidth) / speed;
    chord.EnterAt(std::min(first, second));
    chord.LeaveAt(std::max(first, second));
    return chord.IsOnRay();
}

template <class T>
inline bool RayMeets(const PlainLine<T>& ray, const PlainBox<T>& box, T& tmin, T& tmax) {
    const vec3<T> toCenter = box.center - ray.point;
    Chord<T> chord;
    bool meets = true;
    for (int i = 0; i < 3 && meets; ++i) {
        const vec3<T>& axis = box.axes[i];
        meets =
            ClipToSlab(chord, dot(toCenter, axis), dot(ray.direction, axis), box.halfLengths[i]);
    }
    tmin = chord.enter;
    tmax = chord.leave;
    return meets;
}

/// Narrows `chord` to where |offset + t drift| <= radius + t growth: a line's distance from the
/// axis of an endless cone, against the cone's radius at that height. No apex is needed, so a
/// cylinder is no special case. False when nothing of the ray is left.
inline bool ClipToConeSide(Chord<double>& chord, const vec3<double>& offset,
                           const vec3<double>& drift, double radius, double growth) {
    // Squared, the condition is a t^2 + 2 b t + c <= 0, which admits the cone's mirror image too.
    const double a = lengthSquared(drift) - Squared(growth);
    const double b = dot(offset, drift) - radius * growth;
    const double c = lengthSquared(offset) - Squared(radius);
    if (a == 0 && (b == 0 || growth == 0)) return c <= 0;

    // b^2 - a c, in the form that does not cancel for a distant origin.
    const double discriminant =
        lengthSquared(radius * drift - growth * offset) - lengthSquared(cross(offset, drift));
    // A line as steep as the side, or steeper, stays inside once it is in.
    const bool isSteep = a <= 0;
    const bool cutsMirrorImage = radius * a < growth * b;
    if (std::isnan(discriminant) || (!isSteep && (discriminant < 0 || cutsMirrorImage))) {
        return false;
    }

    // Each root by the formula that adds terms of one sign. Parallel to the side, a counts as -0.
    const double q = -(b + std::copysign(std::sqrt(std::max(discriminant, 0.0)), b));
    const double outer = q / (isSteep ? -std::abs(a) : a);
    const double inner = q == 0 ? 0 : c / q;
    if (!isSteep || growth > 0) chord.EnterAt(std::signbit(b) ? inner : outer);
    if (!isSteep || growth < 0) chord.LeaveAt(std::signbit(b) ? outer : inner);
    return chord.IsOnRay();
}

/// Worked in double for both precisions, since the side's equation squares every length.
template <class T>
bool RayMeets(const PlainLine<T>& ray, const PlainCone<T>& cone, T& tmin, T& tmax) {
    const vec3<double> axis(cone.axis), direction(ray.direction);
    const vec3<double> offset = vec3<double>(ray.point) - vec3<double>(cone.bottom);
    const double level = dot(offset, axis), climb = dot(direction, axis);
    const double height = cone.height, flare = double{cone.topRadius} - cone.bottomRadius;

    // A cone without height is the disc of its larger end.
    const bool isFlat = height <= kTolerance * std::abs(flare);
    const double radius = isFlat ? std::max(cone.bottomRadius, cone.topRadius)
                                 : cone.bottomRadius + flare * (level / height);
    const double growth = isFlat || std::abs(climb) <= kTolerance ? 0 : flare * (climb / height);

    Chord<double> chord;
    const bool meets =
        ClipToSlab(chord, height / 2 - level, climb, height / 2) &&
        ClipToConeSide(chord, offset - level * axis, direction - climb * axis, radius, growth);
    tmin = static_cast<T>(chord.enter);
    tmax = static_cast<T>(chord.leave);
    return meets;
}

}  // namespace VEK::Objects::detail
