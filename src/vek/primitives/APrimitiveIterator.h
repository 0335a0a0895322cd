#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

class APrimitive;

/// Walks a collection of primitives.
class VEK_API APrimitiveIterator : public ARefCounted {
public:
    /// Iterators are not counted.
    int CurObjectCount() const override { return 0; }

    /// Null after the last.
    virtual APrimitive* Next() = 0;
    virtual void Reset() = 0;
};

/// Walks one primitive. It takes no reference, so the primitive must outlive it.
class VEK_API SinglePrimitiveIterator : public APrimitiveIterator {
public:
    explicit SinglePrimitiveIterator(APrimitive* primitive) : mPrimitive(primitive) {}

    APrimitive* Next() override;
    void Reset() override { mIsDone = false; }

private:
    APrimitive* mPrimitive;
    bool mIsDone = false;
};

}  // namespace VEK::Objects
