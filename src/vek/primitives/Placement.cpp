#include "vek/primitives/Placement.h"

#include "vek/math/SharedMatrix.h"

namespace VEK::Objects {

template <class T>
bool Placement<T>::WriteTo(SharedMatrix* matrix) const {
    if (!matrix) return true;
    const Frame<double> scaled{scale.x * vec3<double>(frame.x), scale.y * vec3<double>(frame.y),
                               scale.z * vec3<double>(frame.z)};
    const vec3<double> translation = anchor - scaled.ToWorld(prototypeAnchor);
    const auto row = [](const vec3<double>& v, float w) { return vec4<float>(vec3<float>(v), w); };
    matrix->SetMatrix(
        mat4<float>(row(scaled.x, 0), row(scaled.y, 0), row(scaled.z, 0), row(translation, 1)));
    return true;
}

template struct Placement<float>;
template struct Placement<double>;

}  // namespace VEK::Objects
