#pragma once

#include <algorithm>
#include <concepts>
#include <span>

#include "vek/curves/Circle.h"
#include "vek/curves/Linear.h"
#include "vek/curves/Ray.h"
#include "vek/intersection/detail/PlainShapes.h"
#include "vek/math/Rounding.h"
#include "vek/solids/Box.h"
#include "vek/solids/Cylinder.h"
#include "vek/solids/TruncatedCone.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/Sphere.h"
#include "vek/surfaces/Torus.h"
#include "vek/surfaces/XPlane.h"
#include "vek/surfaces/XPlaneSet.h"

// The library's shapes as the plain values that the contact tests take: always the whole shape,
// whatever its intervals. Where a test mixes precisions, it names the one it wants.

namespace VEK::Objects::detail {

/// A ray that is narrowed stays so in a test that works in double.
template <class T, class U>
PlainLine<T> PlainIn(const Ray<U>& ray) {
    const auto converted = [](const vec3<U>& v) {
        return vec3<T>(std::same_as<T, float> ? RoundedToFloat(v) : v);
    };
    return {converted(ray.Origin()), converted(ray.Direction())};
}

template <class T, class U>
PlainPatch<T> PlainIn(const BoundedPlane<U>& patch) {
    return {vec3<T>(patch.Origin()), vec3<T>(patch.UAxis()), vec3<T>(patch.VAxis())};
}

template <class T>
PlainLine<T> Plain(const Linear<T>& line) {
    return {line.Point(), line.Direction()};
}

template <class T>
PlainLine<T> Plain(const Ray<T>& ray) {
    return Plain(ray.Inner());
}

template <class T>
PlainPatch<T> Plain(const BoundedPlane<T>& patch) {
    return PlainIn<T>(patch);
}

template <class T>
PlainPlane<T> Plain(const XPlane<T>& plane) {
    return {plane.PlaneNormal(), plane.D()};
}

/// A host may fill the planes of a set and never give it a count.
template <class T>
PlainRegion<T> Plain(const XPlaneSet<T>& set) {
    constexpr int kLimit = PlainRegion<T>::kMaxPlanes;
    PlainRegion<T> region{{}, set.PlaneCount() == 0 ? kLimit : std::min(set.PlaneCount(), kLimit)};
    for (int i = 0; i < region.count; ++i) region.planes[i] = Plain(set.Planes()[i]);
    return region;
}

template <class T>
PlainCircle<T> Plain(const Circle<T>& circle) {
    return {circle.Center(), circle.Radius(), circle.Norm()};
}

template <class T>
PlainSphere<T> Plain(const Sphere<T>& sphere) {
    return {sphere.Center(), sphere.Radius()};
}

template <class T>
PlainTorus<T> Plain(const Torus<T>& torus) {
    return {torus.Center(), NormalizeVec3(torus.AxisOfSymmetry()), torus.MajorRadius(),
            torus.MinorRadius()};
}

template <class T>
PlainBox<T> Plain(const Box<T>& box) {
    const T* const lengths = box.Length();
    return {box.Center(),
            std::span<const vec3<T>, 3>(box.Axes(), 3),
            {lengths[0], lengths[1], lengths[2]}};
}

template <class T>
PlainCone<T> Plain(const TruncatedCone<T>& cone) {
    return {cone.BottomCenter(), cone.HeightDir(), cone.Height(), cone.BottomRadius(),
            cone.TopRadius()};
}

template <class T>
PlainCylinder<T> Plain(const Cylinder<T>& cylinder) {
    const T halfHeight = cylinder.Height() / 2;
    return {cylinder.BottomCenter() + halfHeight * cylinder.HeightDir(), cylinder.HeightDir(),
            halfHeight, cylinder.Radius()};
}

template <class T>
PlainCone<T> AsCone(const Cylinder<T>& cylinder) {
    return {cylinder.BottomCenter(), cylinder.HeightDir(), cylinder.Height(), cylinder.Radius(),
            cylinder.Radius()};
}

}  // namespace VEK::Objects::detail
