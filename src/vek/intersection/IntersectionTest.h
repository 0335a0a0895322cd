#pragma once

#include "vek/curves/Circle.h"
#include "vek/curves/CircleArc.h"
#include "vek/curves/Linear.h"
#include "vek/curves/Ray.h"
#include "vek/curves/XLine.h"
#include "vek/math/IntersectionResult.h"
#include "vek/math/SBox3.h"
#include "vek/platform/Export.h"
#include "vek/solids/Box.h"
#include "vek/solids/Cylinder.h"
#include "vek/solids/TruncatedCone.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/Sphere.h"
#include "vek/surfaces/Torus.h"
#include "vek/surfaces/XPlane.h"
#include "vek/surfaces/XPlaneSet.h"

namespace VEK::Objects {

/// The catalogue of contact tests between pairs of shapes. No test allocates or keeps state.
///
/// Closed shapes count as solid, and touching is contact unless a test says otherwise. Parameter
/// intervals play no part. `t`, `tmin` and `tmax` are distances along the line; on a ray that
/// starts inside a solid, `tmin` is negative.
template <class T>
class VEK_API IntersectionTest {
public:
    /// A line that lies in the plane meets it without writing `t`. A ray that crosses the plane at
    /// its origin or behind it writes `t` and misses.
    static bool Intersect(const Linear<T>& line, const XPlane<T>& plane, T& t);
    static bool Intersect(const XLine<T>& line, const XPlane<T>& plane, T& t);
    static bool Intersect(const Ray<T>& ray, const XPlane<T>& plane, T& t);

    /// Clips as `Linear::Intersect` does. A ray also needs `tmax` above 0.
    static bool Intersect(const Linear<T>& line, const XPlaneSet<T>& set, T& tmin, T& tmax);
    static bool Intersect(const XLine<T>& line, const XPlaneSet<T>& set, T& tmin, T& tmax);
    static bool Intersect(const Ray<T>& ray, const XPlaneSet<T>& set, T& tmin, T& tmax);

    /// A tangent ray misses. Nothing is written when the ray's whole line misses.
    static bool Intersect(const Ray<T>& ray, const Sphere<T>& sphere, T& tmin, T& tmax);

    /// These always write; after a miss the values are as far as the clipping got.
    static bool Intersect(const Ray<T>& ray, const TruncatedCone<T>& cone, T& tmin, T& tmax);
    static bool Intersect(const Cylinder<T>& cylinder, const Ray<T>& ray, T& tmin, T& tmax);
    static bool Intersect(const Box<T>& box, const Ray<T>& ray, T& tmin, T& tmax);

    static bool Intersect(const Sphere<T>& sphere, const XPlane<T>& plane);
    static bool Intersect(const Sphere<T>& sphere, const TruncatedCone<T>& cone);
    static bool Intersect(const Sphere<T>& sphere, const Torus<T>& torus);
    static bool Intersect(const SBox3& box, const Sphere<T>& sphere);
    static bool Intersect(const Box<T>& box, const Sphere<T>& sphere);
    static bool Intersect(const Cylinder<T>& cylinder, const Sphere<T>& sphere);
    static bool Intersect(const Box<T>& box, const SBox3& aligned);

    /// A solid that touches the plane from its positive side misses it.
    static bool Intersect(const SBox3& box, const XPlane<T>& plane);
    static bool Intersect(const Cylinder<T>& cylinder, const XPlane<T>& plane);

    /// As the first shape's own `Intersect`.
    static EIntersectionResult Intersect(const Sphere<T>& first, const Sphere<T>& second);
    static EIntersectionResult Intersect(const Circle<T>& circle, const Sphere<T>& sphere);
    static EIntersectionResult Intersect(const CircleArc<T>& arc, const Sphere<T>& sphere);

    /// A line parallel to the patch misses it.
    static bool Intersect(const BoundedPlane<T>& patch, const Linear<T>& line, T& t);
    static bool Intersect(const BoundedPlane<T>& patch, const Sphere<T>& sphere);
    static bool Intersect(const BoundedPlane<T>& patch, const SBox3& box);

    /// The circle's disc is taken to lie in the patch's plane, whatever its normal.
    static bool Intersect(const BoundedPlane<T>& patch, const Circle<T>& circle);

protected:
    /// That the two lie in one plane is the caller's concern.
    static EIntersectionResult IntersectOnOnePlane(const Circle<T>& circle,
                                                   const CircleArc<T>& arc);
    static EIntersectionResult IntersectOnOnePlane(const Circle<T>& first, const Circle<T>& second);
};

VEK_EXTERN_PRECISIONS(IntersectionTest);

}  // namespace VEK::Objects
