// The contact tests that are members of boxes, cones and cylinders.

#include "vek/intersection/detail/BoxContact.h"
#include "vek/intersection/detail/LineContact.h"
#include "vek/intersection/detail/Operands.h"
#include "vek/intersection/detail/SphereContact.h"
#include "vek/solids/Box.h"
#include "vek/solids/Cylinder.h"
#include "vek/solids/TruncatedCone.h"

namespace VEK::Objects {

using detail::AsCone;
using detail::Plain;
using detail::PlainIn;

// Runs a separating-axis test over 15 axes: three coordinate axes, three face normals and nine
// edge cross products. Only a strict gap separates, so touching boxes meet: with half-lengths of 1
// and centres 2 apart, 2 > 1 + 1 is false. An empty `box` never meets.
template <class T>
bool Box<T>::Intersect(const SBox3& box) const {
    return Meets(Plain(*this), box);
}

template <class T>
bool Box<T>::Intersect(const Sphere<T>& sphere) const {
    return Meets(Plain(sphere), Plain(*this));
}

// Both out parameters are written even on a miss, with whatever the slabs had clipped so far, so
// read them only after true. From an origin inside the box, tmin is negative.
template <class T>
bool Box<T>::Intersect(const Ray<T>& ray, T& tmin, T& tmax) const {
    return RayMeets(Plain(ray), Plain(*this), tmin, tmax);
}

template <class T>
bool Box<T>::ContainedIn(const SBox3& box) const {
    // The qualifier is needed: these argument types do not lead argument-dependent lookup into
    // detail, as the Plain operands do.
    return detail::Encloses(box, Corners());
}

template <class T>
bool Box<T>::ContainedIn(const Sphere<T>& sphere) const {
    return Encloses(Plain(sphere), Plain(*this));
}

template <class T>
bool TruncatedCone<T>::Intersect(const Sphere<T>& sphere) const {
    return Meets(Plain(sphere), Plain(*this));
}

template <class T>
template <class U>
bool TruncatedCone<T>::Intersect(const Ray<U>& ray, T& tmin, T& tmax) const {
    // T is named because the ray may have another precision. For a float cone a double ray is
    // rounded first, although the test then works in double.
    return RayMeets(PlainIn<T>(ray), Plain(*this), tmin, tmax);
}

// The argument is the container: true means that the cone lies in the sphere.
template <class T>
bool TruncatedCone<T>::Contained(const Sphere<T>& sphere) const {
    return Encloses(Plain(sphere), Plain(*this));
}

template <class T>
bool Cylinder<T>::Intersect(const Sphere<T>& sphere) const {
    return Meets(Plain(sphere), Plain(*this));
}

template <class T>
template <class U>
bool Cylinder<T>::Intersect(const Ray<U>& ray, T& tmin, T& tmax) const {
    // With equal radii the cone's flare is 0, so its radius is the same at every level. A ray
    // along the axis then only has to start within that radius.
    return RayMeets(PlainIn<T>(ray), AsCone(*this), tmin, tmax);
}

template <class T>
bool Cylinder<T>::ContainedIn(const Sphere<T>& sphere) const {
    return Encloses(Plain(sphere), AsCone(*this));
}

// The definitions are visible in this source alone, so a test missing from the list fails to link
// elsewhere. The last entry has no semicolon because each use supplies it.
#define VEK_INSTANTIATE_TESTS(T)                                       \
    template bool Box<T>::Intersect(const SBox3&) const;               \
    template bool Box<T>::Intersect(const Sphere<T>&) const;           \
    template bool Box<T>::Intersect(const Ray<T>&, T&, T&) const;      \
    template bool Box<T>::ContainedIn(const SBox3&) const;             \
    template bool Box<T>::ContainedIn(const Sphere<T>&) const;         \
    template bool TruncatedCone<T>::Intersect(const Sphere<T>&) const; \
    template bool TruncatedCone<T>::Contained(const Sphere<T>&) const; \
    template bool Cylinder<T>::Intersect(const Sphere<T>&) const;      \
    template bool Cylinder<T>::ContainedIn(const Sphere<T>&) const

VEK_INSTANTIATE_TESTS(float);
VEK_INSTANTIATE_TESTS(double);

// The ray tests are templates in U as well, so each pairing of shape and ray precision needs its
// own instantiation.
#define VEK_INSTANTIATE_MIXED_TESTS(T, U)                                   \
    template bool TruncatedCone<T>::Intersect(const Ray<U>&, T&, T&) const; \
    template bool Cylinder<T>::Intersect(const Ray<U>&, T&, T&) const

VEK_INSTANTIATE_MIXED_TESTS(float, float);
VEK_INSTANTIATE_MIXED_TESTS(float, double);
VEK_INSTANTIATE_MIXED_TESTS(double, float);
VEK_INSTANTIATE_MIXED_TESTS(double, double);

}  // namespace VEK::Objects
