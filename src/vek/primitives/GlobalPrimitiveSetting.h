#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// What new primitives and contexts start with. Those that exist keep their own values.
class VEK_API GlobalPrimitiveSetting {
public:
    /// Whether a primitive may be drawn as an instance of its prototype; true at first.
    static bool IsSharableMode() { return mIsSharable; }
    static void IsSharableMode(bool sharable) { mIsSharable = sharable; }

    /// Whether a primitive's counts ignore the level of detail; false at first.
    static bool IsFixedSamplingCount() { return mIsFixedSamplingCount; }
    static void IsFixedSamplingCount(bool fixed) { mIsFixedSamplingCount = fixed; }

    /// A context's handedness; true at first.
    static bool IsLeftHanded() { return mIsLeftHanded; }
    static void IsLeftHanded(bool leftHanded) { mIsLeftHanded = leftHanded; }

    static bool mIsSharable;
    static bool mIsFixedSamplingCount;
    static bool mIsLeftHanded;
};

}  // namespace VEK::Objects
