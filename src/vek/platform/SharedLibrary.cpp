#include "vek/platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "vek/platform/Unicode.h"

namespace VEK::Platform {
namespace {

/// Binding at once turns a missing symbol into a failed load instead of a later crash.
void* Load(const char* file) { return dlopen(file, RTLD_NOW | RTLD_LOCAL); }

void* LoadFrom(const char* directory, const char* name) {
    if (!directory || !*directory) return nullptr;
    char path[NativeName::kCapacity];
    const size_t length = std::snprintf(path, sizeof path, "%s/%s", directory, name);
    return length < sizeof path ? Load(path) : nullptr;
}

}  // namespace

void* SharedLibrary::Open(const wchar_t* file, const wchar_t* directory) noexcept {
    const NativeName native(file);
    const char* const name = native.Text();
    // The loader takes an empty name for the program itself.
    if (!name || !*name) return nullptr;
    if (!std::strchr(name, '/')) {
        if (void* const library = LoadFrom(NativeName(directory).Text(), name)) return library;
    }
    return Load(name);
}

void* SharedLibrary::Symbol(void* library, const char* name) noexcept {
    return library && name ? dlsym(library, name) : nullptr;
}

bool SharedLibrary::Close(void* library) noexcept { return library && dlclose(library) == 0; }

}  // namespace VEK::Platform
