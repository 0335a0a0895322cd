#pragma once

#include "vek/solids/TruncatedCone.h"

namespace VEK::Objects {

/// The side of a cylinder. It is instanced with its bottom radius at both ends, whatever
/// `TopRadius` is set to.
template <class T>
class VEK_API Cylinder : public TruncatedCone<T> {
    VEK_IDENTITY(Cylinder, TruncatedCone<T>)

public:
    Cylinder();
    Cylinder(const vec3<T>& bottomCenter, const vec3<T>& heightDir, T height, T radius);

    T Radius() const { return this->BottomRadius(); }
    void Radius(T radius) {
        this->TopRadius(radius);
        this->BottomRadius(radius);
    }

    /// As the tests of `TruncatedCone`, with the bottom radius at both ends.
    bool Intersect(const Sphere<T>& sphere) const;
    template <class U>
    bool Intersect(const Ray<U>& ray, T& tmin, T& tmax) const;
    bool ContainedIn(const Sphere<T>& sphere) const;
};

VEK_EXTERN_PRECISIONS(Cylinder);

}  // namespace VEK::Objects
