#pragma once

#include "vek/core/AAttachable.h"
#include "vek/core/ARefCounted.h"
#include "vek/core/NetObjectCount.h"

namespace VEK::Objects {

/// A shared, attachable boolean. It answers as "ARefCounted", and lets go of its attachments only
/// after its reference count has been checked.
class VEK_API TriStateCommon : public AAttachable,
                               public ARefCounted,
                               public NetObjectCountImpl<TriStateCommon> {
    VEK_LIVE_COUNT()

public:
    TriStateCommon() = default;
    explicit TriStateCommon(bool value) : mValue(value) {}

    bool Value() const { return mValue; }
    void Value(bool value) { mValue = value; }

private:
    bool mValue = false;
};

}  // namespace VEK::Objects
