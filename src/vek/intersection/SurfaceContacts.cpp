// The contact tests that are members of planes, bounded planes, spheres and tori.

#include "vek/intersection/detail/BoxContact.h"
#include "vek/intersection/detail/LineContact.h"
#include "vek/intersection/detail/Operands.h"
#include "vek/intersection/detail/PatchContact.h"
#include "vek/intersection/detail/PlaneContact.h"
#include "vek/intersection/detail/RoundContact.h"
#include "vek/intersection/detail/SphereContact.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/Sphere.h"
#include "vek/surfaces/Torus.h"
#include "vek/surfaces/XPlane.h"

namespace VEK::Objects {

using detail::Plain;
using detail::ZCylinder;

template <class T>
bool XPlane<T>::Intersect(const SBox3& box) const {
    return Meets(Plain(*this), box);
}

// The two numbers describe a cylinder about the z axis, centred on the origin: a halfHeight of 3
// spans z from -3 to 3. The plane must therefore be expressed in the cylinder's own frame.
template <class T>
bool XPlane<T>::Intersect(T halfHeight, T radius) const {
    return Meets(Plain(*this), ZCylinder<T>{halfHeight, radius});
}

// Gives the box, sphere, circle and containment tests their operand. Plain would copy the origin
// and the full axes instead, and so test the whole patch whatever its intervals.
template <class T>
detail::PlainPatch<T> BoundedPlane<T>::SelectedPart() const {
    detail::PlainPatch<T> part;
    ComputeRealCorners(part.corner, part.u, part.v);
    return part;
}

// Touching counts differently at the two ends. With a halfHeight of 2, a patch whose highest
// corner is at z = -2 misses, while one whose lowest corner is at z = 2 goes on to the edge and
// face tests.
template <class T>
bool BoundedPlane<T>::Intersect(T halfHeight, T radius) const {
    constexpr int kZ = 2;
    vec3<T> corners[4];
    // Must come before the test, which expects the corners sorted by z with the first opposite the
    // last. It walks each edge upwards and clips its lower end at the bottom and its upper end at
    // the top, so another order would give wrong edges.
    Reorder(kZ, corners);
    return Meets(corners, ZCylinder<T>{halfHeight, radius});
}

template <class T>
bool BoundedPlane<T>::Intersect(const SBox3& box) const {
    return Meets(SelectedPart(), box);
}

// A centre over the face is judged by its height, any other by the nearest edge. For the unit
// square at z = 0, a sphere of radius 2 centred at (0.5, 0.5, 2) just touches and meets. One of
// radius 0.5 centred at (2, 0.5, 0) is 1 away from the nearest edge and misses.
template <class T>
bool BoundedPlane<T>::Intersect(const Sphere<T>& sphere) const {
    return Meets(SelectedPart(), Plain(sphere));
}

// The caller must make sure that the circle lies in the patch's plane, since neither its normal
// nor its height over the face is checked.
template <class T>
bool BoundedPlane<T>::Intersect(const Circle<T>& circle) const {
    return Meets(SelectedPart(), Plain(circle));
}

// Testing the four corners is enough because a cylinder is convex. The boundary counts as inside:
// for halfHeight 1 and radius 5, the corner (3, 4, 1) passes with 1 <= 1 and 25 <= 25.
template <class T>
bool BoundedPlane<T>::ContainedIn(T halfHeight, T radius) const {
    return Encloses(ZCylinder<T>{halfHeight, radius}, SelectedPart());
}

template <class T>
bool BoundedPlane<T>::ContainedIn(const SBox3& box) const {
    return detail::Encloses(box, SelectedPart().Corners());
}

template <class T>
bool BoundedPlane<T>::ContainedIn(const Sphere<T>& sphere) const {
    return Encloses(Plain(sphere), SelectedPart());
}

template <class T>
bool Sphere<T>::Intersect(T halfHeight, T radius) const {
    return Meets(Plain(*this), ZCylinder<T>{halfHeight, radius});
}

template <class T>
bool Sphere<T>::Intersect(const SBox3& box) const {
    return Meets(Plain(*this), box);
}

template <class T>
bool Sphere<T>::Intersect(const XPlane<T>& plane) const {
    return Meets(Plain(*this), Plain(plane));
}

// The ray's direction must have unit length, since its dot product with the vector to the centre
// is used directly as the parameter. A centre 5 ahead on the line and a radius of 2 give tNear 3
// and tFar 7. A line that only touches is a miss and leaves both unwritten, but a sphere wholly
// behind the origin writes them and still returns false.
template <class T>
bool Sphere<T>::Intersect(const Ray<T>& ray, T& tNear, T& tFar) const {
    return RayMeets(Plain(ray), Plain(*this), tNear, tFar);
}

template <class T>
EIntersectionResult Sphere<T>::Intersect(const Sphere<T>& other) const {
    return Relation(Plain(*this), Plain(other));
}

template <class T>
bool Sphere<T>::ContainedIn(T halfHeight, T radius) const {
    return Encloses(ZCylinder<T>{halfHeight, radius}, Plain(*this));
}

template <class T>
bool Sphere<T>::ContainedIn(const SBox3& box) const {
    return Encloses(box, Plain(*this));
}

// The reverse of ContainedIn, with the container again as the first operand. The two are not
// interchangeable: a sphere of radius 1 fits in a cube of half-width 1, whose corners lie about
// 1.73 from the centre and so outside the sphere.
template <class T>
bool Sphere<T>::Contain(const SBox3& box) const {
    return Encloses(Plain(*this), box);
}

template <class T>
bool Torus<T>::Intersect(const Sphere<T>& sphere) const {
    // Plain normalizes the torus's axis on the way, so the stored axis need not have unit length.
    return Meets(Plain(sphere), Plain(*this));
}

template <class T>
bool Torus<T>::ContainedIn(const Sphere<T>& sphere) const {
    return Encloses(Plain(sphere), Plain(*this));
}

// SelectedPart is listed with the tests so that other sources can link to it too. A new member
// defined here needs its own entry.
#define VEK_INSTANTIATE_TESTS(T)                                               \
    template detail::PlainPatch<T> BoundedPlane<T>::SelectedPart() const;      \
    template bool XPlane<T>::Intersect(const SBox3&) const;                    \
    template bool XPlane<T>::Intersect(T, T) const;                            \
    template bool BoundedPlane<T>::Intersect(T, T) const;                      \
    template bool BoundedPlane<T>::Intersect(const SBox3&) const;              \
    template bool BoundedPlane<T>::Intersect(const Sphere<T>&) const;          \
    template bool BoundedPlane<T>::Intersect(const Circle<T>&) const;          \
    template bool BoundedPlane<T>::ContainedIn(T, T) const;                    \
    template bool BoundedPlane<T>::ContainedIn(const SBox3&) const;            \
    template bool BoundedPlane<T>::ContainedIn(const Sphere<T>&) const;        \
    template bool Sphere<T>::Intersect(T, T) const;                            \
    template bool Sphere<T>::Intersect(const SBox3&) const;                    \
    template bool Sphere<T>::Intersect(const XPlane<T>&) const;                \
    template bool Sphere<T>::Intersect(const Ray<T>&, T&, T&) const;           \
    template EIntersectionResult Sphere<T>::Intersect(const Sphere<T>&) const; \
    template bool Sphere<T>::ContainedIn(T, T) const;                          \
    template bool Sphere<T>::ContainedIn(const SBox3&) const;                  \
    template bool Sphere<T>::Contain(const SBox3&) const;                      \
    template bool Torus<T>::Intersect(const Sphere<T>&) const;                 \
    template bool Torus<T>::ContainedIn(const Sphere<T>&) const

VEK_INSTANTIATE_TESTS(float);
VEK_INSTANTIATE_TESTS(double);

}  // namespace VEK::Objects
