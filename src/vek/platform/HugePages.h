#pragma once

#include "vek/platform/Types.h"

namespace VEK::Platform {

/// One fault maps this much, for which ordinary pages take 512 faults.
inline constexpr size_t kHugePageSize = size_t{2} * 1024 * 1024;

/// Asks the system to back a block with huge pages, which it is free not to do. The address and
/// the size are multiples of `kHugePageSize`.
void PreferHugePages(void* block, size_t size);

}  // namespace VEK::Platform
