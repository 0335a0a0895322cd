#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/core/NetObjectCount.h"

namespace VEK::Objects::Testing {

/// A reference-counted class with an identity and a live count.
class Counted : public ARefCounted, public NetObjectCountImpl<Counted> {
    VEK_IDENTITY(Counted, ARefCounted)
    VEK_LIVE_COUNT()

public:
    using ARefCounted::ARefCounted;
};

inline int Counted::mNetObjectCount = 0;

}  // namespace VEK::Objects::Testing
