#pragma once

#include "vek/solids/TruncatedCone.h"

namespace VEK::Objects {

/// The side of a cone with its apex at the top. It is instanced as such, whatever `TopRadius` is
/// set to.
template <class T>
class VEK_API Cone : public TruncatedCone<T> {
    VEK_IDENTITY(Cone, TruncatedCone<T>)

public:
    Cone();
    Cone(const vec3<T>& bottomCenter, const vec3<T>& heightDir, T height, T radius);

    T Radius() const { return this->BottomRadius(); }
    void Radius(T radius) { this->BottomRadius(radius); }
};

VEK_EXTERN_PRECISIONS(Cone);

}  // namespace VEK::Objects
