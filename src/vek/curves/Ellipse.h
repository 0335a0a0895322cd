#pragma once

#include "vek/curves/EllipticCurve.h"

namespace VEK::Objects {

/// An ellipse in space. The parameter 1 is a full turn, from the major axis toward the minor axis.
template <class T>
class VEK_API Ellipse : public detail::EllipticCurve<T, EllipseImp<T>> {
    VEK_IDENTITY(Ellipse, Curve<T>)

public:
    /// About the origin, with the radius 100 along x and 10 along y.
    Ellipse();
    Ellipse(const vec3<T>& center, const vec3<T>& majorAxis, const vec3<T>& minorAxis,
            T majorRadius, T minorRadius);

    bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                            const APrimitiveContext* ctx) const override;
};

VEK_EXTERN_PRECISIONS(Ellipse);

}  // namespace VEK::Objects
