#pragma once

#include "vek/curves/UnboundedCurve.h"

namespace VEK::Objects {

/// The half of a line that lies at distances from 0 up.
template <class T>
class VEK_API Ray : public detail::UnboundedCurve<T> {
    VEK_IDENTITY(Ray, Curve<T>)

public:
    /// From the origin along z.
    Ray() = default;
    Ray(const vec3<T>& origin, const vec3<T>& direction)
        : detail::UnboundedCurve<T>(Linear<T>(origin, direction)) {}

    vec3<T> Origin() const { return this->mLine.Point(); }
    void Origin(const vec3<T>& origin) { this->mLine.Point(origin); }

    using detail::UnboundedCurve<T>::ClosestPointTo;

    /// Where the two whole lines come closest: `s` on this one, `t` on `other`. True when both
    /// points lie on the rays.
    bool ClosestPointTo(const Ray& other, T& s, T& t) const;
};

VEK_EXTERN_PRECISIONS(Ray);

}  // namespace VEK::Objects
