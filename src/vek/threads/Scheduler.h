#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects::Threads {

/// Has no state and schedules nothing: the library starts no worker threads.
class VEK_API Scheduler {};

}  // namespace VEK::Objects::Threads
