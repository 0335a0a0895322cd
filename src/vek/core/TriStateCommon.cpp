/*
 * Gives the class's static counter its single definition, starting at zero.
 */
#include "vek/core/TriStateCommon.h"

namespace VEK::Objects {

int TriStateCommon::mNetObjectCount = 0;

}  // namespace VEK::Objects
