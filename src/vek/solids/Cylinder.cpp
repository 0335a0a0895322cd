#include "vek/solids/Cylinder.h"

namespace VEK::Objects {

template <class T>
Cylinder<T>::Cylinder() {
    this->Name(InterfaceID());
}

template <class T>
Cylinder<T>::Cylinder(const vec3<T>& bottomCenter, const vec3<T>& heightDir, T height, T radius)
    : TruncatedCone<T>(radius, radius, height, heightDir, bottomCenter) {
    this->Name(InterfaceID());
}

VEK_INSTANTIATE_PRECISIONS(Cylinder);

}  // namespace VEK::Objects
