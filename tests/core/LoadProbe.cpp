// A library that says from where it was loaded as soon as it is. Built with
// VEK_PROBE_NEEDS_MISSING_SYMBOL it needs a function that nobody defines, so it never loads.

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstdio>

#ifdef VEK_PROBE_NEEDS_MISSING_SYMBOL
extern "C" void VekSymbolThatNobodyDefines();
#endif

namespace {

__attribute__((constructor)) void SayWhereFrom() {
#ifdef VEK_PROBE_NEEDS_MISSING_SYMBOL
    VekSymbolThatNobodyDefines();
#endif
    Dl_info info{};
    char path[PATH_MAX];
    const bool found = dladdr(reinterpret_cast<void*>(&SayWhereFrom), &info) != 0 &&
                       realpath(info.dli_fname, path) != nullptr;
    std::printf("loaded %s\n", found ? path : "from nowhere known");
    std::fflush(stdout);
}

}  // namespace
