#include "vek/platform/SharedLibrary.h"

#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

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
using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);
using Dynamic = ElfW(Dyn);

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

/// The soname in the dynamic section of a loaded object, or null.
const char* Soname(const dl_phdr_info& object) {
    for (const Segment& segment : std::span(object.dlpi_phdr, object.dlpi_phnum)) {
        if (segment.p_type != PT_DYNAMIC) continue;
        ElfW(Addr) strings = 0;
        size_t size = 0;
        size_t soname = SIZE_MAX;
        for (auto* entry = reinterpret_cast<const Dynamic*>(object.dlpi_addr + segment.p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_STRTAB) strings = entry->d_un.d_ptr;
            if (entry->d_tag == DT_STRSZ) size = entry->d_un.d_val;
            if (entry->d_tag == DT_SONAME) soname = entry->d_un.d_val;
        }
        if (strings == 0 || soname >= size) return nullptr;
        // The loader moves the table's address by the object's base where it may write the
        // section, and leaves it where it may not; an address below the base is not yet moved.
        if (strings < object.dlpi_addr) strings += object.dlpi_addr;
        return reinterpret_cast<const char*>(strings) + soname;
    }
    return nullptr;
}

/// Whether the loader has an object that it gives for `name` before it looks in any directory:
/// one whose soname, or whose own name (as the kernel's object has), is `name`. The objects are
/// those of the caller's namespace, in which the loads here take place.
bool LoadedUnder(const char* name) {
    const auto named = [](dl_phdr_info* object, size_t, void* wanted) {
        const char* const soname = Soname(*object);
        const char* const text = static_cast<const char*>(wanted);
        return int{(object->dlpi_name && std::strcmp(object->dlpi_name, text) == 0) ||
                   (soname && std::strcmp(soname, text) == 0)};
    };
    return dl_iterate_phdr(named, const_cast<char*>(name)) != 0;
}

/// The header of this library as it is mapped: the class and machine that this process loads.
const Header* OwnHeader() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&Load), &self) == 0 || !self.dli_fbase) return nullptr;
    const auto* const header = static_cast<const Header*>(self.dli_fbase);
    return std::memcmp(header->e_ident, ELFMAG, SELFMAG) == 0 ? header : nullptr;
}

/// The newest ABI version that the loader accepts in a header of the GNU system ABI.
constexpr unsigned char kNewestGnuAbiVersion = 3;

/// Whether the loader, looking for a bare name along its path, passes over a file with this header
/// as one for another word size or machine, and goes on to the next directory. It does so for a
/// header of another class; and for one of another machine, unless all else in its identification
/// is valid and its version is not the current one. Any other header is the load's to take or to
/// refuse, and a refusal ends the search.
bool ForAnotherMachine(const Header& header, const Header& own) {
    const unsigned char* const ident = header.e_ident;
    if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return false;
    if (ident[EI_CLASS] != own.e_ident[EI_CLASS]) return true;
    if (header.e_machine == own.e_machine) return false;
    const unsigned char abi = ident[EI_OSABI];
    const unsigned char abiVersion = ident[EI_ABIVERSION];
    const bool validAbi = abiVersion == 0
                              ? abi == ELFOSABI_SYSV || abi == ELFOSABI_GNU
                              : abi == ELFOSABI_GNU && abiVersion <= kNewestGnuAbiVersion;
    const bool validIdent = ident[EI_DATA] == own.e_ident[EI_DATA] &&
                            ident[EI_VERSION] == EV_CURRENT && validAbi &&
                            std::all_of(ident + EI_PAD, ident + EI_NIDENT,
                                        [](unsigned char byte) { return byte == 0; });
    return !validIdent || header.e_version == EV_CURRENT;
}

/// Whether the file at `path` is one that the loader passes over. A file that cannot be read, or
/// is too short for a header, is not: its load fails as the loader's would.
bool PassedOver(const char* path, const Header* own) {
    if (!own) return false;
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    Header header{};
    size_t got = 0;
    while (got < sizeof header) {
        const ssize_t part = pread(file, reinterpret_cast<char*>(&header) + got,
                                   sizeof header - got, static_cast<off_t>(got));
        if (part > 0) {
            got += static_cast<size_t>(part);
        } else if (part == 0 || errno != EINTR) {
            break;
        }
    }
    close(file);
    return got == sizeof header && ForAnotherMachine(header, *own);
}

/// The first file of the absolute entries that the loader would not pass over, loaded by its full
/// path; null when there is none or when it fails to load.
void* LoadFromAbsoluteEntries(std::span<const Dl_serpath> entries, const char* name) {
    const Header* const own = OwnHeader();
    Path candidate;
    for (const Dl_serpath& entry : entries) {
        if (entry.dls_name[0] != '/' || !Join(candidate, entry.dls_name, name)) continue;
        if (Exists(candidate) && !PassedOver(candidate, own)) return Load(candidate);
    }
    return nullptr;
}

/// The loader finds a bare name relative to the current directory wherever its path holds a
/// relative entry (an empty entry of `LD_LIBRARY_PATH` is one). Only where no such entry exists
/// may it search on its own; otherwise this gives what it would give without the relative entries.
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
        // An object that the loader has under the name is given without opening any file.
        if (LoadedUnder(name)) library = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!library) library = LoadFromAbsoluteEntries(entries, name);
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
