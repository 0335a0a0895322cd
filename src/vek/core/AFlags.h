#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A word of flags.
class VEK_API AFlags {
public:
    AFlags() = default;
    explicit AFlags(unsigned flags) : mFlags(flags) {}
    virtual ~AFlags() = default;

    unsigned Flags() const { return mFlags; }
    void Flags(unsigned flags) { mFlags = flags; }

    /// Sets or clears the bits of `mask`.
    void SetFlags(unsigned mask, bool on) { mFlags = on ? mFlags | mask : mFlags & ~mask; }

    bool TestAny(unsigned mask) const { return (mFlags & mask) != 0; }
    bool TestAll(unsigned mask) const { return (mFlags & mask) == mask; }

    /// The same as `TestAny`.
    bool TestFlag(unsigned mask) const { return TestAny(mask); }

private:
    unsigned mFlags = 0;
};

}  // namespace VEK::Objects
