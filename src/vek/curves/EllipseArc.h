#pragma once

#include "vek/curves/EllipticCurve.h"

namespace VEK::Objects {

/// A part of an ellipse, from its start angle, at the parameter 0, up to its end angle, at 1.
/// Construction and the setters follow the rules of `EllipseArcImp`.
template <class T>
class VEK_API EllipseArc : public detail::EllipticCurve<T, EllipseArcImp<T>> {
    VEK_IDENTITY(EllipseArc, Curve<T>)

public:
    /// An open full turn about the origin, with the radius 100 along x and 10 along y.
    EllipseArc();
    EllipseArc(const vec3<T>& center, const vec3<T>& majorAxis, const vec3<T>& minorAxis,
               T majorRadius, T minorRadius, T startAngle, T endAngle, EArcType type);

    T StartAngle() const { return this->mImp.StartAngle(); }
    void StartAngle(T angle) { this->mImp.StartAngle(angle); }
    T EndAngle() const { return this->mImp.EndAngle(); }
    void EndAngle(T angle) { this->mImp.EndAngle(angle); }
    void Angles(T startAngle, T endAngle) { this->mImp.Angles(startAngle, endAngle); }

    /// Opening a filled arc leaves it filled.
    EArcType ArcType() const { return this->mImp.ArcType(); }
    void ArcType(EArcType type) { this->mImp.ArcType(type); }

    vec3<T> StartPoint() const { return this->mImp.StartPoint(); }
    vec3<T> EndPoint() const { return this->mImp.EndPoint(); }

    /// Filling an open arc is reported and refused.
    void Fillable(bool fill) override;
    using Curve<T>::Fillable;
};

VEK_EXTERN_PRECISIONS(EllipseArc);

}  // namespace VEK::Objects
