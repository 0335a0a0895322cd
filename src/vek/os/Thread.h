#pragma once

#include "vek/platform/Export.h"

namespace VEK::OS {

/// The system's number for the calling thread.
VEK_API unsigned ThreadID();

/// A stack size in bytes that is kept for the host, 512 KiB at first.
VEK_API unsigned long GetThreadStackLimit();

/// Refuses 0, and a size that does not fit in 32 bits.
VEK_API bool SetThreadStackLimit(unsigned long bytes);

}  // namespace VEK::OS
