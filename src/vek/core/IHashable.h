#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class VEK_API IHashable {
public:
    virtual ~IHashable() = default;

    virtual unsigned HashCode() const = 0;

    /// Computes the code afresh.
    virtual unsigned CreateHashCode() const = 0;
};

/// Computes its hash code on first use and keeps it. A code of 0 is computed every time.
class VEK_API AHashable : public IHashable {
public:
    unsigned HashCode() const override {
        if (mHashCode == 0) mHashCode = CreateHashCode();
        return mHashCode;
    }

protected:
    mutable unsigned mHashCode = 0;
};

}  // namespace VEK::Objects
