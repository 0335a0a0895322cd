/*
 * Instantiates here the list templates that the header declares extern.
 */
#include "vek/surfaces/PlaneList.h"

namespace VEK::Objects {

template class _ListBase<XPlane<float>, NoLifetime<XPlane<float>>>;
template class _ArrayList<XPlane<float>, NoLifetime<XPlane<float>>>;

}  // namespace VEK::Objects
