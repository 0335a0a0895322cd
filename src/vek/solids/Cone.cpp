#include "vek/solids/Cone.h"

namespace VEK::Objects {

template <class T>
Cone<T>::Cone() {
    this->Name(InterfaceID());
}

template <class T>
Cone<T>::Cone(const vec3<T>& bottomCenter, const vec3<T>& heightDir, T height, T radius)
    : TruncatedCone<T>(0, radius, height, heightDir, bottomCenter) {
    this->Name(InterfaceID());
}

VEK_INSTANTIATE_PRECISIONS(Cone);

}  // namespace VEK::Objects
