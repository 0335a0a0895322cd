#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "vek/intersection/detail/PlainShapes.h"
#include "vek/math/SBox3.h"

// Oriented boxes and parallelograms against axis-aligned boxes. Two such shapes are apart exactly
// when their shadows are apart on a face normal or on the cross product of an edge of each.
//
// Every edge is projected, even on an axis that should be perpendicular to it. So an axis that is
// mostly rounding, as that of two nearly parallel edges is, never separates shapes that meet.

namespace VEK::Objects::detail {

/// Whether `separates` holds for the cross product of `edge` with some coordinate axis.
template <class T, class Predicate>
bool AnyAxisAcross(const vec3<T>& edge, Predicate separates) {
    return separates(vec3<T>(0, -edge.z, edge.y)) || separates(vec3<T>(edge.z, 0, -edge.x)) ||
           separates(vec3<T>(-edge.y, edge.x, 0));
}

template <class T>
bool Meets(const PlainBox<T>& box, const SBox3& aligned) {
    if (aligned.IsEmpty()) return false;
    const vec3<T> offset = box.center - aligned.Center();
    const vec3<T> half(aligned.RadiusVector());
    const auto separates = [&](const vec3<T>& axis) {
        const vec3<T> cosines(dot(box.axes[0], axis), dot(box.axes[1], axis),
                              dot(box.axes[2], axis));
        return std::abs(dot(offset, axis)) >
               dot(box.halfLengths, abs(cosines)) + dot(half, abs(axis));
    };

    if (separates({1, 0, 0}) || separates({0, 1, 0}) || separates({0, 0, 1})) return false;
    for (int i = 0; i < 3; ++i) {
        const vec3<T> faceNormal = cross(box.axes[i], box.axes[(i + 1) % 3]);
        if (separates(faceNormal) || AnyAxisAcross(box.axes[i], separates)) return false;
    }
    return true;
}

/// The shadow on `axis` of the patch's edges alone, as if its corner were the origin.
template <class T>
Extremes<T> ShadowOfEdges(const PlainPatch<T>& patch, const vec3<T>& axis) {
    const T u = dot(patch.u, axis), v = dot(patch.v, axis);
    return {std::min<T>(u, 0) + std::min<T>(v, 0), std::max<T>(u, 0) + std::max<T>(v, 0)};
}

template <class T>
bool IsApartAlongCoordinates(const PlainPatch<T>& patch, const SBox3& box) {
    const vec3<T> zero;
    const vec3<T> low = patch.corner + componentMin(patch.u, zero) + componentMin(patch.v, zero);
    const vec3<T> high = patch.corner + componentMax(patch.u, zero) + componentMax(patch.v, zero);
    return !box.Intersects(SBox3(vec3<double>(low), vec3<double>(high)));
}

/// The box's size and the patch's place in it are taken in single precision.
template <class T>
bool IsApartAcrossEdges(const PlainPatch<T>& patch, const SBox3& box) {
    const vec3<T> half = Narrowed<T>(box.RadiusVector());
    const vec3<T> offset = Narrowed<T>(vec3<double>(patch.corner) - box.Center());
    const auto separates = [&](const vec3<T>& axis) {
        const auto [low, high] = ShadowOfEdges(patch, axis);
        const T corner = dot(offset, axis), reach = dot(half, abs(axis));
        return corner + low > reach || corner + high < -reach;
    };
    return AnyAxisAcross(patch.u, separates) || AnyAxisAcross(patch.v, separates);
}

/// The heights of the box's corners are summed in single precision.
template <class T>
bool IsApartAlongNormal(const PlainPatch<T>& patch, const SBox3& box) {
    const vec3<T> normal = cross(patch.u, patch.v);
    const auto heightOf = [&](const vec3<double>& point) {
        const vec3<double> terms = vec3<double>(normal) * (point - vec3<double>(patch.corner));
        return componentSum(vec3<float>(terms));
    };
    const auto corners = ExtremeCorners(box, normal);
    const auto shadow = ShadowOfEdges(patch, normal);
    return heightOf(corners.high) < shadow.low || heightOf(corners.low) > shadow.high;
}

template <class T>
bool Meets(const PlainPatch<T>& patch, const SBox3& box) {
    return !IsApartAlongCoordinates(patch, box) && !IsApartAcrossEdges(patch, box) &&
           !IsApartAlongNormal(patch, box);
}

template <class T, size_t N>
bool Encloses(const SBox3& box, const std::array<vec3<T>, N>& corners) {
    return std::ranges::all_of(corners, [&](const vec3<T>& p) { return Encloses(box, p); });
}

}  // namespace VEK::Objects::detail
