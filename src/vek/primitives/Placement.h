#pragma once

#include "vek/math/Vector.h"
#include "vek/platform/Export.h"
#include "vek/primitives/Frame.h"

namespace VEK::Objects {

class SharedMatrix;

/// How a prototype's vertices become an instance's: scaled and turned about the prototype's anchor
/// (its centre, say), which then moves to the instance's. A `RealizeModelMatrix` reads:
///
///     const auto* unit = PrimitiveCast<Circle>(shared);
///     if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);
///     const T scale = ScaleRatio(mRadius, unit->mRadius);
///     return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->mCenter, nullptr),
///                         .scale = {scale, scale, 1},
///                         .frame = Frame<T>::OfNormal(mNormal),
///                         .anchor = this->RelativeToOffset(mCenter, ctx)}
///         .WriteTo(matrix);
template <class T>
struct VEK_API Placement {
    vec3<double> prototypeAnchor{};
    vec3<T> scale{1, 1, 1};
    Frame<T> frame{};
    vec3<double> anchor{};

    /// Works in double and rounds once. A null matrix is ignored; the result is always true.
    bool WriteTo(SharedMatrix* matrix) const;
};

/// What takes a prototype's size to an instance's; 1 when the prototype has none to scale.
template <class T>
constexpr T ScaleRatio(T size, T prototypeSize) {
    return prototypeSize == 0 ? 1 : size / prototypeSize;
}

extern template struct Placement<float>;
extern template struct Placement<double>;

}  // namespace VEK::Objects
