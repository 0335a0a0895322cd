#include "vek/platform/Thread.h"

#include <unistd.h>

namespace VEK::Platform {

unsigned CurrentThreadId() noexcept { return gettid(); }

}  // namespace VEK::Platform
