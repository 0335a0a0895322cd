#include "vek/platform/SharedLibrary.h"

#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#include "vek/platform/Unicode.h"

namespace VEK::Platform {
namespace {

using Path = char[NativeName::kCapacity];

/// Binding at once turns a missing symbol into a failed load instead of a later crash.
void* Load(const char* file) { return dlopen(file, RTLD_NOW | RTLD_LOCAL); }

/// `directory/name` in `path`, or false when that does not fit.
bool Join(Path& path, const char* directory, const char* name) {
    const size_t length = std::strlen(directory);
    const char* const separator = length > 0 && directory[length - 1] == '/' ? "" : "/";
    const int written = std::snprintf(path, sizeof path, "%s%s%s", directory, separator, name);
    return written >= 0 && static_cast<size_t>(written) < sizeof path;
}

bool Exists(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0;
}

/// Whether the plug-in directory has a say on the path. Only a path that surely leads nowhere
/// answers false, so that a file which cannot be examined still counts as there.
bool Holds(const char* path) { return Exists(path) || (errno != ENOENT && errno != ENOTDIR); }

void Tell(const char* message, char* failure, size_t size) {
    if (failure && size > 0) std::snprintf(failure, size, "%s", message ? message : "");
}

/// The directories in which the loader looks for a bare name that this library asks for, in the
/// loader's order: run paths, `LD_LIBRARY_PATH` and the system's own directories (its cache is no
/// directory and not among them). A block to `free`, or null.
Dl_serinfo* LoadersPath() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&Load), &self) == 0 || !self.dli_fname) return nullptr;
    void* const library = dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return nullptr;
    Dl_serinfo size{};
    Dl_serinfo* path = nullptr;
    if (dlinfo(library, RTLD_DI_SERINFOSIZE, &size) == 0) {
        path = static_cast<Dl_serinfo*>(std::malloc(size.dls_size));
        if (path && (dlinfo(library, RTLD_DI_SERINFOSIZE, path) != 0 ||
                     dlinfo(library, RTLD_DI_SERINFO, path) != 0)) {
            std::free(std::exchange(path, nullptr));
        }
    }
    dlclose(library);
    return path;
}

/// The loader finds a bare name relative to the current directory wherever its path holds a
/// relative entry (an empty entry of `LD_LIBRARY_PATH` is one). Only where no such entry exists
/// may it search on its own; otherwise it gets the full paths of the absolute entries, and the
/// first file there is the one loaded.
void* LoadFromLoadersPath(const char* name) {
    Dl_serinfo* const path = LoadersPath();
    if (!path) return nullptr;
    const auto entries = std::span(path->dls_serpath, path->dls_cnt);
    const bool anyRelative =
        std::any_of(entries.begin(), entries.end(),
                    [](const Dl_serpath& entry) { return entry.dls_name[0] != '/'; });
    void* library = nullptr;
    if (!anyRelative) {
        library = Load(name);
    } else {
        Path candidate;
        for (const Dl_serpath& entry : entries) {
            if (entry.dls_name[0] != '/' || !Join(candidate, entry.dls_name, name)) continue;
            if (!Exists(candidate)) continue;
            library = Load(candidate);
            break;
        }
    }
    std::free(path);
    return library;
}

}  // namespace

void* SharedLibrary::Open(const wchar_t* file, const wchar_t* directory) noexcept {
    return Open(file, directory, nullptr, 0);
}

void* SharedLibrary::Open(const wchar_t* file, const wchar_t* directory, char* failure,
                          size_t size) noexcept {
    Tell("", failure, size);
    const NativeName native(file);
    const char* const name = native.Text();
    // The loader takes an empty name for the program itself.
    if (!name || !*name) return nullptr;
    if (std::strchr(name, '/')) return Load(name);
    if (directory && *directory) {
        const NativeName folder(directory);
        Path path;
        if (!folder.Text() || !Join(path, folder.Text(), name)) return nullptr;
        if (Holds(path)) {
            void* const library = Load(path);
            if (!library) Tell(dlerror(), failure, size);
            return library;
        }
    }
    return LoadFromLoadersPath(name);
}

void* SharedLibrary::Symbol(void* library, const char* name) noexcept {
    return library && name ? dlsym(library, name) : nullptr;
}

bool SharedLibrary::Close(void* library) noexcept { return library && dlclose(library) == 0; }

}  // namespace VEK::Platform
