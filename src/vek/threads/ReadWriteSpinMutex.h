#pragma once

#include <oneapi/tbb/spin_rw_mutex.h>

#include "vek/threads/AMutex.h"

namespace VEK::Objects::Threads {

/// A spinning lock for many readers or one writer, held through its `scoped_lock`, which can
/// upgrade a reader, or through `std::shared_lock` and `std::unique_lock`. Not recursive.
class VEK_API ReadWriteSpinMutex : public AMutex, public tbb::spin_rw_mutex {
    VEK_IDENTITY(ReadWriteSpinMutex, AMutex)
};

}  // namespace VEK::Objects::Threads
