#include "vek/platform/HugePages.h"

#include <sys/mman.h>

namespace VEK::Platform {

void PreferHugePages(void* block, size_t size) { madvise(block, size, MADV_HUGEPAGE); }

}  // namespace VEK::Platform
