#pragma once

#include "vek/platform/Types.h"

namespace VEK::Platform {

/// How many bytes the longest name in the process's environment has: no longer name has a value.
/// Like `getenv`, it must not meet a change to the environment in another thread.
size_t LongestEnvironmentName();

}  // namespace VEK::Platform
