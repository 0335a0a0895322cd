#include "vek/curves/EllipseArc.h"

#include "vek/core/ObjModel.h"

namespace VEK::Objects {

template <class T>
EllipseArc<T>::EllipseArc()
    : EllipseArc({}, {1, 0, 0}, {0, 1, 0}, 100, 10, 0, static_cast<T>(kTurn), kOpenArc) {}

template <class T>
EllipseArc<T>::EllipseArc(const vec3<T>& center, const vec3<T>& majorAxis, const vec3<T>& minorAxis,
                          T majorRadius, T minorRadius, T startAngle, T endAngle, EArcType type)
    : EllipseArc::EllipticCurve(
          {center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle, type}) {}

template <class T>
void EllipseArc<T>::Fillable(bool fill) {
    if (fill && ArcType() == kOpenArc) return ObjModel::Error(L"Cannot fill opened ellipse arc.");
    Curve<T>::Fillable(fill);
}

VEK_INSTANTIATE_PRECISIONS(EllipseArc);

}  // namespace VEK::Objects
