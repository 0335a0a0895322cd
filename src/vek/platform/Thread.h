#pragma once

#include "vek/platform/Export.h"

namespace VEK::Platform {

/// The number by which the system, and a debugger, know the calling thread.
VEK_API unsigned CurrentThreadId() noexcept;

}  // namespace VEK::Platform
