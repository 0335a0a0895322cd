#pragma once

#include "vek/math/Vector.h"
#include "vek/platform/Export.h"
#include "vek/primitives/AngleTable.h"

namespace VEK::Objects {

/// Where the local x, y and z axes point: the rows of a rotation that acts on row vectors.
template <class T>
struct VEK_API Frame {
    vec3<T> x{1, 0, 0};
    vec3<T> y{0, 1, 0};
    vec3<T> z{0, 0, 1};

    /// The right-handed frame in which circles, disks and cones are sampled: z along `normal`, and
    /// x as near to the world's x as it can be (along the world's y where the normal takes x).
    /// A zero normal gives zero axes.
    static Frame OfNormal(const vec3<T>& normal);

    /// The smallest rotation that turns z onto the unit vector `axis`. An axis along z, up or down,
    /// gives no rotation.
    static Frame TurnedOnto(const vec3<T>& axis);

    /// `u`, `v` and their cross product, each at unit length unless it is zero.
    static Frame OfAxes(const vec3<T>& u, const vec3<T>& v);

    /// With each axis stretched by its own factor, such as a radius.
    constexpr Frame Scaled(const vec3<T>& scale) const {
        return {scale.x * x, scale.y * y, scale.z * z};
    }

    /// The direction at `angle` from x toward y.
    constexpr vec3<T> Radial(const Angle<T>& angle) const { return angle.cos * x + angle.sin * y; }
};

extern template struct Frame<float>;
extern template struct Frame<double>;

}  // namespace VEK::Objects
