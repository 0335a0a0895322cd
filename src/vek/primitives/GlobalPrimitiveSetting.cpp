/*
 * Defines the process-wide defaults that primitives and contexts read while being constructed.
 */
#include "vek/primitives/GlobalPrimitiveSetting.h"

namespace VEK::Objects {

bool GlobalPrimitiveSetting::mIsSharable = true;
bool GlobalPrimitiveSetting::mIsFixedSamplingCount = false;
bool GlobalPrimitiveSetting::mIsLeftHanded = true;

}  // namespace VEK::Objects
