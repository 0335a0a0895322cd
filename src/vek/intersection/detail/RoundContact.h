#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "vek/intersection/detail/PlainShapes.h"
#include "vek/math/Constants.h"
#include "vek/math/IntersectionResult.h"

// Spheres, circles and arcs against each other, where containment is told apart from crossing.

namespace VEK::Objects::detail {

/// For two spheres, or two circles of one plane. Touching from outside is crossing, and touching
/// from inside is containment.
template <class Round>
EIntersectionResult RelationOfRounds(const Round& first, const Round& second,
                                     EIntersectionResult whenEqual) {
    const auto apartSquared = lengthSquared(first.center - second.center);
    if (apartSquared > Squared(first.radius + second.radius)) return kDisjoint;
    if (apartSquared > Squared(first.radius - second.radius)) return kCrossing;
    if (first.radius == second.radius) return whenEqual;
    return first.radius > second.radius ? kFirstContainsSecond : kSecondContainsFirst;
}

template <class T>
EIntersectionResult Relation(const PlainSphere<T>& first, const PlainSphere<T>& second) {
    return RelationOfRounds(first, second, kSecondContainsFirst);
}

template <class T>
EIntersectionResult Relation(const PlainCircle<T>& first, const PlainCircle<T>& second) {
    return RelationOfRounds(first, second, kFirstContainsSecond);
}

/// Both are taken to lie in the arc's plane. An arc contains nothing.
template <class T>
EIntersectionResult Relation(const PlainArc<T>& arc, const PlainCircle<T>& circle) {
    const vec3<T> toCircle = circle.center - arc.center;
    const T apart = length(toCircle);
    if (apart > arc.radius + circle.radius) return kDisjoint;
    if (apart <= std::abs(arc.radius - circle.radius)) {
        return circle.radius > arc.radius ? kSecondContainsFirst : kDisjoint;
    }

    // The circle covers the angles within `spread` of `bearing`, counted from the arc's start.
    const double bearing = arc.angles.DistanceTo(
        std::atan2(dot(toCircle, arc.minorAxis), dot(toCircle, arc.majorAxis)));
    const double cosine =
        (Squared<double>(arc.radius) + Squared<double>(apart) - Squared<double>(circle.radius)) /
        (2.0 * apart * arc.radius);
    const double spread = std::acos(std::clamp(cosine, -1.0, 1.0));
    const double sweep = arc.angles.Sweep();

    const double enters = bearing - spread, leaves = bearing + spread;
    const bool coversStart = enters < 0 || leaves > kTurn;
    if (!coversStart) return enters <= sweep ? kCrossing : kDisjoint;
    return (leaves > kTurn ? leaves - kTurn : leaves) >= sweep ? kSecondContainsFirst : kCrossing;
}

/// The circle in which the plane through `point` cuts the sphere.
template <class T>
std::optional<PlainCircle<T>> Section(const PlainSphere<T>& sphere, const vec3<T>& point,
                                      const vec3<T>& normal) {
    const T height = dot(sphere.center - point, normal);
    if (std::abs(height) > sphere.radius) return std::nullopt;
    return PlainCircle<T>{sphere.center - height * normal,
                          std::sqrt(Squared(sphere.radius) - Squared(height)), normal};
}

template <class T>
EIntersectionResult Relation(const PlainCircle<T>& circle, const PlainSphere<T>& sphere) {
    const auto section = Section(sphere, circle.center, circle.normal);
    return section ? Relation(circle, *section) : kDisjoint;
}

template <class T>
EIntersectionResult Relation(const PlainArc<T>& arc, const PlainSphere<T>& sphere) {
    const auto section = Section(sphere, arc.center, cross(arc.majorAxis, arc.minorAxis));
    return section ? Relation(arc, *section) : kDisjoint;
}

}  // namespace VEK::Objects::detail
