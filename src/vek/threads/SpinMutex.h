#pragma once

#include <oneapi/tbb/spin_mutex.h>

#include "vek/threads/AMutex.h"

namespace VEK::Objects::Threads {

/// A one-byte lock for short stays, held through a `SpinLock`. A waiter pauses 1, 2, 4, 8 and 16
/// times and then yields before each further try. Not recursive.
class VEK_API SpinMutex : public AMutex, public tbb::spin_mutex {
    VEK_IDENTITY(SpinMutex, AMutex)
};

}  // namespace VEK::Objects::Threads
