#pragma once

#include "vek/core/IBaseInterface.h"
#include "vek/core/Identity.h"
#include "vek/core/NetObjectCount.h"
#include "vek/memory/HeapOperators.h"

namespace VEK::Objects::Threads {

/// The base of the lock objects: it gives them an identity and counts them.
class VEK_API AMutex : public IBaseInterface,
                       public HeapOperators,
                       public NetObjectCountImpl<AMutex> {
    VEK_IDENTITY(AMutex, IBaseInterface)
    VEK_LIVE_COUNTER()

public:
    AMutex() = default;
    AMutex(const AMutex&) = default;
    AMutex& operator=(const AMutex&) = default;
    ~AMutex() override;
};

}  // namespace VEK::Objects::Threads
