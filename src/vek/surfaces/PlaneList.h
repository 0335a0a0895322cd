#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/surfaces/XPlane.h"

namespace VEK::Objects {

extern template class _ListBase<XPlane<float>, NoLifetime<XPlane<float>>>;
extern template class _ArrayList<XPlane<float>, NoLifetime<XPlane<float>>>;

/// Planes held by value, and searched by their coefficients. Every slot is a live plane, also past
/// the count.
class VEK_API PlaneList : public _ArrayList<XPlane<float>, NoLifetime<XPlane<float>>> {};

}  // namespace VEK::Objects
