#pragma once

#include "vek/curves/Ray.h"
#include "vek/curves/UnboundedCurve.h"

namespace VEK::Objects {

/// A line without ends, as a curve.
template <class T>
class VEK_API XLine : public detail::UnboundedCurve<T> {
    VEK_IDENTITY(XLine, Curve<T>)

public:
    /// The z axis.
    XLine() = default;
    XLine(const vec3<T>& point, const vec3<T>& direction)
        : detail::UnboundedCurve<T>(Linear<T>(point, direction)) {}

    vec3<T> Point() const { return this->mLine.Point(); }
    void Point(const vec3<T>& point) { this->mLine.Point(point); }

    using detail::UnboundedCurve<T>::ClosestPointTo;

    /// Where the two whole lines come closest: `s` on this one, `t` on that of `ray`. True when
    /// the second point lies on the ray.
    bool ClosestPointTo(const Ray<T>& ray, T& s, T& t) const;
};

VEK_EXTERN_PRECISIONS(XLine);

}  // namespace VEK::Objects
