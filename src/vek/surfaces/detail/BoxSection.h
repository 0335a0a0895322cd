#pragma once

#include "vek/surfaces/XPlane.h"

namespace VEK::Objects::detail {

/// The work of `XPlane::IntersectWithBox`.
template <class T>
void AppendBoxSection(const XPlane<T>& plane, const SBox3& box, ListOfPoints3D<T>& polygon);

}  // namespace VEK::Objects::detail
