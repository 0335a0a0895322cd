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
#include <string_view>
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

/// Whether the loader passes over the open `file` as one for another machine or word size. A file
/// that cannot be read, or is too short for a header, is not: its load fails as the loader's would.
bool PassedOver(int file, const Header* own) {
    if (!own) return false;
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
    return got == sizeof header && ForAnotherMachine(header, *own);
}

bool IsDirectory(const char* path) {
    struct stat status {};
    return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

/// What the loader meets, looking for `name` in the entry `directory` of its path.
enum class Meeting { kNothing, kEndOfList, kFile };

/// The loader passes over an entry that is no directory, and a file that is not there, may not be
/// opened or is built for another machine or word size. Any other failure to open the file ends
/// its search of the list that holds the entry. The file's path is left in `candidate`.
Meeting Meet(const char* directory, const char* name, const Header* own, Path& candidate) {
    // The loader's open of a path too long for the system fails so.
    int file = -1;
    int failure = ENAMETOOLONG;
    if (Join(candidate, directory, name)) {
        file = open(candidate, O_RDONLY | O_CLOEXEC);
        failure = file < 0 ? errno : 0;
    }
    if (failure != 0) {
        const bool passedOver = failure == ENOENT || failure == EACCES || !IsDirectory(directory);
        return passedOver ? Meeting::kNothing : Meeting::kEndOfList;
    }
    const bool passedOver = PassedOver(file, own);
    close(file);
    return passedOver ? Meeting::kNothing : Meeting::kFile;
}

/// An entry of `LD_LIBRARY_PATH` as the loader lists it: without the separators that end it,
/// except for "/". An empty entry stays empty, and is listed as ".".
std::string_view Trimmed(std::string_view entry) {
    while (entry.size() > 1 && entry.back() == '/') entry.remove_suffix(1);
    return entry;
}

/// Whether the loader lists the trimmed `entry` as `listed`.
bool ListedAs(std::string_view entry, const char* listed) {
    return entry == listed || (entry.empty() && std::strcmp(listed, ".") == 0);
}

/// Calls `visit` with each entry of the path `value` that the loader keeps, in order, until it
/// answers false. The loader keeps the first of entries that name one directory.
template <class Visit>
void ForEachKeptEntry(std::string_view value, Visit visit) {
    const auto entryAt = [value](size_t start) {
        const size_t end = value.find_first_of(":;", start);
        return value.substr(start, end == std::string_view::npos ? value.npos : end - start);
    };
    for (size_t start = 0; start <= value.size();) {
        const std::string_view entry = entryAt(start);
        bool repeated = false;
        for (size_t earlier = 0; earlier < start && !repeated;) {
            const std::string_view other = entryAt(earlier);
            repeated = Trimmed(other) == Trimmed(entry);
            earlier += other.size() + 1;
        }
        if (!repeated && !visit(Trimmed(entry))) return;
        start += entry.size() + 1;
    }
}

/// Where the loader's list of `LD_LIBRARY_PATH` lies among its directories, as [first, end): it
/// follows the run paths of the old kind, and the library's run path and the system's directories
/// follow it. Empty when the variable does not show the list: when it is not set, when it holds a
/// `$` token that the loader expands, or when the program has changed it since the loader read it.
std::pair<size_t, size_t> LibraryPathList(std::span<const Dl_serpath> entries) {
    const char* const value = std::getenv("LD_LIBRARY_PATH");
    if (!value || !*value || std::strchr(value, '$')) return {0, 0};
    for (size_t first = 0; first < entries.size(); ++first) {
        size_t end = first;
        bool same = true;
        ForEachKeptEntry(value, [&](std::string_view entry) {
            same = end < entries.size() && ListedAs(entry, entries[end].dls_name);
            if (same) ++end;
            return same;
        });
        if (same) return {first, end};
    }
    return {0, 0};
}

/// The first file of the absolute entries that the loader would not pass over, loaded by its full
/// path; null when there is none or when it fails to load. A failure that ends the loader's search
/// of a list goes on at the next list: the run paths before `LD_LIBRARY_PATH` count as one, and so
/// do the library's run path and the system's directories after it, which the loader lists alike.
void* LoadFromAbsoluteEntries(std::span<const Dl_serpath> entries, const char* name) {
    const Header* const own = OwnHeader();
    const std::pair<size_t, size_t> list = LibraryPathList(entries);
    const auto endOfList = [&](size_t entry) {
        const auto [first, end] = list;
        if (first == end) return entries.size();
        return entry < first ? first : entry < end ? end : entries.size();
    };
    Path candidate;
    for (size_t entry = 0; entry < entries.size(); ++entry) {
        const char* const directory = entries[entry].dls_name;
        if (directory[0] != '/') continue;
        switch (Meet(directory, name, own, candidate)) {
            case Meeting::kNothing: break;
            case Meeting::kEndOfList: entry = endOfList(entry) - 1; break;
            case Meeting::kFile: return Load(candidate);
        }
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
