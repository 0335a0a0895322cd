/*
 * Answers contact questions between two shapes by bringing them to a plain form and handing them
 * to LineMeets, RayMeets, Meets or Relation. Tests along a line or ray return distances through
 * their reference parameters, Meets gives a bare yes or no, and Relation also tells which shape
 * contains the other. Some overloads lean on others: an XLine is tested as its inner Linear, and
 * arcs go through CircleArc's own test. The public argument order often differs from that of the
 * helpers, so check both when adding a pair.
 */
#include "vek/intersection/IntersectionTest.h"

#include "vek/intersection/detail/BoxContact.h"
#include "vek/intersection/detail/LineContact.h"
#include "vek/intersection/detail/Operands.h"
#include "vek/intersection/detail/PatchContact.h"
#include "vek/intersection/detail/PlaneContact.h"
#include "vek/intersection/detail/RoundContact.h"
#include "vek/intersection/detail/SphereContact.h"

namespace VEK::Objects {

using detail::Plain;

template <class T>
bool IntersectionTest<T>::Intersect(const Linear<T>& line, const XPlane<T>& plane, T& t) {
    return LineMeets(Plain(line), Plain(plane), t);
}

// Unwrapping picks the Linear overload above, so both kinds of line share one answer, including
// the case where t stays unwritten.
template <class T>
bool IntersectionTest<T>::Intersect(const XLine<T>& line, const XPlane<T>& plane, T& t) {
    return Intersect(line.Inner(), plane, t);
}

template <class T>
bool IntersectionTest<T>::Intersect(const Ray<T>& ray, const XPlane<T>& plane, T& t) {
    return RayMeets(Plain(ray), Plain(plane), t);
}

template <class T>
bool IntersectionTest<T>::Intersect(const Linear<T>& line, const XPlaneSet<T>& set, T& tmin,
                                    T& tmax) {
    return LineMeets(Plain(line), Plain(set), tmin, tmax);
}

template <class T>
bool IntersectionTest<T>::Intersect(const XLine<T>& line, const XPlaneSet<T>& set, T& tmin,
                                    T& tmax) {
    return Intersect(line.Inner(), set, tmin, tmax);
}

// The whole line is clipped first, and tmax is read only once that succeeds. An interval from -5
// to -2 lies behind the origin and misses, yet stays in the outputs; one from -1 to 3 is a hit
// that starts inside the set. With tmax at exactly 0 the ray misses.
template <class T>
bool IntersectionTest<T>::Intersect(const Ray<T>& ray, const XPlaneSet<T>& set, T& tmin, T& tmax) {
    return Intersect(ray.Inner(), set, tmin, tmax) && tmax > 0;
}

template <class T>
bool IntersectionTest<T>::Intersect(const Ray<T>& ray, const Sphere<T>& sphere, T& tmin, T& tmax) {
    return RayMeets(Plain(ray), Plain(sphere), tmin, tmax);
}

template <class T>
bool IntersectionTest<T>::Intersect(const Ray<T>& ray, const TruncatedCone<T>& cone, T& tmin,
                                    T& tmax) {
    return RayMeets(Plain(ray), Plain(cone), tmin, tmax);
}

// The cylinder is recast as a cone, so a change to the ray and cone clipping changes this test
// too. The sphere and plane tests take the cylinder in its own form instead.
template <class T>
bool IntersectionTest<T>::Intersect(const Cylinder<T>& cylinder, const Ray<T>& ray, T& tmin,
                                    T& tmax) {
    return RayMeets(Plain(ray), detail::AsCone(cylinder), tmin, tmax);
}

template <class T>
bool IntersectionTest<T>::Intersect(const Box<T>& box, const Ray<T>& ray, T& tmin, T& tmax) {
    return RayMeets(Plain(ray), Plain(box), tmin, tmax);
}

template <class T>
bool IntersectionTest<T>::Intersect(const Sphere<T>& sphere, const XPlane<T>& plane) {
    return Meets(Plain(sphere), Plain(plane));
}

template <class T>
bool IntersectionTest<T>::Intersect(const Sphere<T>& sphere, const TruncatedCone<T>& cone) {
    return Meets(Plain(sphere), Plain(cone));
}

template <class T>
bool IntersectionTest<T>::Intersect(const Sphere<T>& sphere, const Torus<T>& torus) {
    return Meets(Plain(sphere), Plain(torus));
}

// SBox3 has no precision parameter, so the same box type serves every T and is passed on without
// Plain.
template <class T>
bool IntersectionTest<T>::Intersect(const SBox3& box, const Sphere<T>& sphere) {
    return Meets(Plain(sphere), box);
}

template <class T>
bool IntersectionTest<T>::Intersect(const Box<T>& box, const Sphere<T>& sphere) {
    return Meets(Plain(sphere), Plain(box));
}

template <class T>
bool IntersectionTest<T>::Intersect(const Cylinder<T>& cylinder, const Sphere<T>& sphere) {
    return Meets(Plain(sphere), Plain(cylinder));
}

template <class T>
bool IntersectionTest<T>::Intersect(const Box<T>& box, const SBox3& aligned) {
    return Meets(Plain(box), aligned);
}

template <class T>
bool IntersectionTest<T>::Intersect(const SBox3& box, const XPlane<T>& plane) {
    return Meets(Plain(plane), box);
}

template <class T>
bool IntersectionTest<T>::Intersect(const Cylinder<T>& cylinder, const XPlane<T>& plane) {
    return Meets(Plain(plane), Plain(cylinder));
}

// Relation keeps the order of its operands: swapping the spheres would swap the meaning of a
// containment result.
template <class T>
EIntersectionResult IntersectionTest<T>::Intersect(const Sphere<T>& first,
                                                   const Sphere<T>& second) {
    return Relation(Plain(first), Plain(second));
}

template <class T>
EIntersectionResult IntersectionTest<T>::Intersect(const Circle<T>& circle,
                                                   const Sphere<T>& sphere) {
    return Relation(Plain(circle), Plain(sphere));
}

template <class T>
EIntersectionResult IntersectionTest<T>::Intersect(const CircleArc<T>& arc,
                                                   const Sphere<T>& sphere) {
    return arc.Intersect(sphere);
}

// A line lying in the patch's plane is parallel to it and so misses, although the same line meets
// an unbounded XPlane.
template <class T>
bool IntersectionTest<T>::Intersect(const BoundedPlane<T>& patch, const Linear<T>& line, T& t) {
    return LineMeets(Plain(line), Plain(patch), t);
}

template <class T>
bool IntersectionTest<T>::Intersect(const BoundedPlane<T>& patch, const Sphere<T>& sphere) {
    return Meets(Plain(patch), Plain(sphere));
}

template <class T>
bool IntersectionTest<T>::Intersect(const BoundedPlane<T>& patch, const SBox3& box) {
    return Meets(Plain(patch), box);
}

template <class T>
bool IntersectionTest<T>::Intersect(const BoundedPlane<T>& patch, const Circle<T>& circle) {
    return Meets(Plain(patch), Plain(circle));
}

// The arc's test has the arc as first operand and the circle as second, the reverse of the order
// here.
template <class T>
EIntersectionResult IntersectionTest<T>::IntersectOnOnePlane(const Circle<T>& circle,
                                                             const CircleArc<T>& arc) {
    const EIntersectionResult result = arc.Intersect(circle);
    // A circle around the arc comes back as kSecondContainsFirst, and since the circle is first
    // here it becomes kFirstContainsSecond. Other results pass through unchanged.
    return result == kSecondContainsFirst ? kFirstContainsSecond : result;
}

// Both orders agree here, so the result needs no renaming.
template <class T>
EIntersectionResult IntersectionTest<T>::IntersectOnOnePlane(const Circle<T>& first,
                                                             const Circle<T>& second) {
    return Relation(Plain(first), Plain(second));
}

// Counterpart of VEK_EXTERN_PRECISIONS in the header: the member bodies live in this source file,
// so users of the class link against what is instantiated here.
VEK_INSTANTIATE_PRECISIONS(IntersectionTest);

}  // namespace VEK::Objects
