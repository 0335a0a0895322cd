#pragma once

#include <array>
#include <concepts>
#include <span>

#include "vek/curves/AngleRange.h"
#include "vek/math/Rounding.h"
#include "vek/math/SBox3.h"
#include "vek/math/Vector.h"

// The operands of the contact tests, and the measures that several tests take of them. Directions,
// normals and axes are of unit length or zero.

namespace VEK::Objects::detail {

template <class T>
struct PlainLine {
    vec3<T> point;
    vec3<T> direction;
};

template <class T>
struct PlainPlane {
    vec3<T> normal;
    T offset;

    /// Signed: positive on the side that the normal points to.
    template <class U>
    T HeightOf(const vec3<U>& point) const {
        return dot(normal, point) + offset;
    }
};

/// The planes of a convex region, their normals pointing inwards.
template <class T>
struct PlainRegion {
    static constexpr int kMaxPlanes = 5;

    std::array<PlainPlane<T>, kMaxPlanes> planes;
    int count;
};

template <class T>
struct PlainSphere {
    vec3<T> center;
    T radius;
};

template <class T>
struct PlainCircle {
    vec3<T> center;
    T radius;
    vec3<T> normal;
};

/// Angles count from the major axis towards the minor axis.
template <class T>
struct PlainArc {
    vec3<T> center;
    T radius;
    vec3<T> majorAxis, minorAxis;
    AngleRange angles;
};

template <class T>
struct PlainTorus {
    vec3<T> center;
    vec3<T> axis;
    T majorRadius, minorRadius;
};

/// The parallelogram with the edges `u` and `v` at `corner`.
template <class T>
struct PlainPatch {
    vec3<T> corner;
    vec3<T> u, v;

    /// Once around.
    std::array<vec3<T>, 4> Corners() const {
        return {corner, corner + u, corner + u + v, corner + v};
    }
};

template <class T>
struct PlainBox {
    vec3<T> center;
    std::span<const vec3<T>, 3> axes;
    vec3<T> halfLengths;
};

/// A solid truncated cone with flat ends. The radii may be equal.
template <class T>
struct PlainCone {
    vec3<T> bottom;
    vec3<T> axis;
    T height;
    T bottomRadius, topRadius;
};

template <class T>
struct PlainCylinder {
    vec3<T> center;
    vec3<T> axis;
    T halfHeight;
    T radius;
};

/// The solid cylinder about the z axis, centred at the origin.
template <class T>
struct ZCylinder {
    T halfHeight;
    T radius;
};

template <class T>
constexpr T Squared(T x) {
    return x * x;
}

/// In the precision `T`, having passed through single precision.
template <class T, class U>
vec3<T> Narrowed(const vec3<U>& v) {
    if constexpr (std::same_as<T, float>) {
        return vec3<T>(v);
    } else {
        return vec3<T>(RoundedToFloat(v));
    }
}

/// `v` in the half-plane that holds it and `axis`: x away from the axis, y along it. A solid of
/// revolution is a flat figure there.
template <class T>
vec2<T> InMeridian(const vec3<T>& v, const vec3<T>& axis) {
    const T along = dot(v, axis);
    return {length(v - along * axis), along};
}

template <class T>
vec2<T> InZMeridian(const vec3<T>& v) {
    return {length(vec2<T>(v.x, v.y)), v.z};
}

template <AnyVector V>
auto SquaredDistanceToSegment(const V& point, const V& from, const V& to) {
    const V edge = to - from, offset = point - from;
    const auto along = dot(offset, edge);
    if (along <= 0) return lengthSquared(offset);
    if (along >= lengthSquared(edge)) return lengthSquared(point - to);
    return lengthSquared(offset - along / lengthSquared(edge) * edge);
}

/// The two ends of a shape as seen along a direction.
template <class T>
struct Extremes {
    T low, high;
};

template <class T>
Extremes<vec3<double>> ExtremeCorners(const SBox3& box, const vec3<T>& direction) {
    const auto choose = [](T d, double ahead, double behind) { return d < 0 ? behind : ahead; };
    return {componentwise(choose, direction, box.Min(), box.Max()),
            componentwise(choose, direction, box.Max(), box.Min())};
}

/// The point is taken in single precision, and the faces count as inside.
template <class T>
bool Encloses(const SBox3& box, const vec3<T>& point) {
    const auto within = [](double min, T c, double max) { return min <= c && c <= max; };
    return all(componentwise(within, box.Min(), RoundedToFloat(point), box.Max()));
}

}  // namespace VEK::Objects::detail
