/*
 * Composes a placement's scale, axes and anchors into one matrix.
 */
#include "vek/primitives/Placement.h"

#include "vek/math/SharedMatrix.h"

namespace VEK::Objects {

template <class T>
bool Placement<T>::WriteTo(SharedMatrix* matrix) const {
    if (!matrix) return true;
    const mat3<double> linear(scale.x * vec3<double>(frame.x), scale.y * vec3<double>(frame.y),
                              scale.z * vec3<double>(frame.z));
    // The translation cancels what `linear` does to the prototype's anchor, so that point lands
    // exactly on `anchor`, up to rounding.
    matrix->SetMatrix(mat4<float>(mat4<double>(linear, anchor - linear * prototypeAnchor)));
    return true;
}

template struct Placement<float>;
template struct Placement<double>;

}  // namespace VEK::Objects
