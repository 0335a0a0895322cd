// A host that prints, line by line, whether it runs with rights that its user lacks (the loader's
// secure mode), the C library's temporary name for the prefix "p", and the library's. A program of
// that mode finds libraries only in the system's folders, so it loads the library by its path.
//
// usage: os_temporary_name_host LIBRARY

#include <dlfcn.h>
#include <sys/auxv.h>

#include <cstdio>
#include <cstdlib>

#include "vek/os/Files.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    void* const library = dlopen(argv[1], RTLD_NOW);
    using TemporaryName = decltype(&VEK::OS::tempnam);
    const auto ours = reinterpret_cast<TemporaryName>(
        library ? dlsym(library, "_ZN3VEK2OS7tempnamEPKcS2_") : nullptr);
    if (!ours) return 3;
    std::printf("%s\n", getauxval(AT_SECURE) != 0 ? "secure" : "plain");
    // Only as a witness: the C library's own answer in the same process.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    char* const theirName = tempnam(nullptr, "p");
#pragma GCC diagnostic pop
    char* const ourName = ours(nullptr, "p");
    std::printf("%s\n%s\n", theirName ? theirName : "(null)", ourName ? ourName : "(null)");
    std::free(theirName);
    std::free(ourName);
}
