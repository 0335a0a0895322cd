// Builds the canonical primitives. This file reaches upwards: it alone in this folder may include
// the curves, surfaces and solids.

#include "vek/primitives/PrimitiveCache.h"

namespace VEK::Objects {

void PrimitiveCache::Initialize() {}

}  // namespace VEK::Objects
