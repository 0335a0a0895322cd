#pragma once

#include "vek/memory/HeapManager.h"

namespace VEK::Objects::Testing {

/// The sanitizers cannot see inside the scalable allocator, so a sanitized build takes its memory
/// from `malloc`. Call it before the library is first started.
inline void ExposeHeapToSanitizers() { HeapManager::UseCRTAllocation(VEK_SANITIZED); }

}  // namespace VEK::Objects::Testing
