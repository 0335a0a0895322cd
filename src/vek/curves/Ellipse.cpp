#include "vek/curves/Ellipse.h"

#include "vek/primitives/Placement.h"

namespace VEK::Objects {

template <class T>
Ellipse<T>::Ellipse() : Ellipse({}, {1, 0, 0}, {0, 1, 0}, 100, 10) {}

template <class T>
Ellipse<T>::Ellipse(const vec3<T>& center, const vec3<T>& majorAxis, const vec3<T>& minorAxis,
                    T majorRadius, T minorRadius)
    : Ellipse::EllipticCurve({center, majorAxis, minorAxis, majorRadius, minorRadius}) {
    this->Name(InterfaceID());
}

template <class T>
bool Ellipse<T>::RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                                    const APrimitiveContext* ctx) const {
    const auto* unit = PrimitiveCast<Ellipse>(shared);
    if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);
    return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->Center(), nullptr),
                        .scale = {ScaleRatio(this->MajorRadius(), unit->MajorRadius()),
                                  ScaleRatio(this->MinorRadius(), unit->MinorRadius()), 1},
                        .frame = Frame<T>::OfAxes(this->MajorAxis(), this->MinorAxis()),
                        .anchor = this->RelativeToOffset(this->Center(), ctx)}
        .WriteTo(matrix);
}

VEK_INSTANTIATE_PRECISIONS(Ellipse);

}  // namespace VEK::Objects
