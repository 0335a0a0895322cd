#include "vek/platform/SharedLibrary.h"

#include <dlfcn.h>
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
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

/// What the loader reads from the dynamic section of an object for its search of a bare name.
struct SearchInputs {
    const char* soname = nullptr;
    const char* runPath = nullptr;      ///< DT_RUNPATH
    const char* oldRunPath = nullptr;   ///< DT_RPATH, which the loader ignores beside a DT_RUNPATH
    bool noDefaultDirectories = false;  ///< DF_1_NODEFLIB
};

SearchInputs ReadSearchInputs(const dl_phdr_info& object) {
    SearchInputs inputs;
    for (const Segment& segment : std::span(object.dlpi_phdr, object.dlpi_phnum)) {
        if (segment.p_type != PT_DYNAMIC) continue;
        ElfW(Addr) strings = 0;
        size_t size = 0;
        size_t soname = SIZE_MAX;
        size_t runPath = SIZE_MAX;
        size_t oldRunPath = SIZE_MAX;
        for (auto* entry = reinterpret_cast<const Dynamic*>(object.dlpi_addr + segment.p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_STRTAB) strings = entry->d_un.d_ptr;
            if (entry->d_tag == DT_STRSZ) size = entry->d_un.d_val;
            if (entry->d_tag == DT_SONAME) soname = entry->d_un.d_val;
            if (entry->d_tag == DT_RUNPATH) runPath = entry->d_un.d_val;
            if (entry->d_tag == DT_RPATH) oldRunPath = entry->d_un.d_val;
            if (entry->d_tag == DT_FLAGS_1 && (entry->d_un.d_val & DF_1_NODEFLIB) != 0) {
                inputs.noDefaultDirectories = true;
            }
        }
        if (strings == 0) return inputs;
        // The loader moves the table's address by the object's base where it may write the
        // section, and leaves it where it may not; an address below the base is not yet moved.
        if (strings < object.dlpi_addr) strings += object.dlpi_addr;
        const auto text = [&](size_t offset) {
            return offset < size ? reinterpret_cast<const char*>(strings) + offset : nullptr;
        };
        inputs.soname = text(soname);
        inputs.runPath = text(runPath);
        inputs.oldRunPath = runPath == SIZE_MAX ? text(oldRunPath) : nullptr;
        return inputs;
    }
    return inputs;
}

/// Whether the object has mapped `address`.
bool Maps(const dl_phdr_info& object, const void* address) {
    const auto wanted = reinterpret_cast<ElfW(Addr)>(address);
    for (const Segment& segment : std::span(object.dlpi_phdr, object.dlpi_phnum)) {
        const ElfW(Addr) start = object.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && wanted >= start && wanted - start < segment.p_memsz) {
            return true;
        }
    }
    return false;
}

/// The search inputs of the program and of this library, which asks the loader for plug-ins.
struct SearchingObjects {
    SearchInputs program;
    SearchInputs library;
    bool programSeen = false;
    bool found = false;
};

SearchingObjects FindObjects() {
    SearchingObjects objects;
    const auto visit = [](dl_phdr_info* object, size_t, void* data) {
        auto& found = *static_cast<SearchingObjects*>(data);
        // The loader lists the program first.
        if (!std::exchange(found.programSeen, true)) found.program = ReadSearchInputs(*object);
        if (!Maps(*object, reinterpret_cast<const void*>(&Load))) return 0;
        found.library = ReadSearchInputs(*object);
        found.found = true;
        return 1;
    };
    dl_iterate_phdr(visit, &objects);
    return objects;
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

/// An entry of a path as the loader lists it: without the separators that end it, except for "/".
/// An empty entry stays empty, and is listed as ".".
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
void ForEachKeptEntry(std::string_view value, const char* separators, Visit visit) {
    const auto entryAt = [value, separators](size_t start) {
        const size_t end = value.find_first_of(separators, start);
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

/// A file of the system read whole into a block to `free`: the process's own records, such as
/// its starting environment. Empty when it cannot be read.
struct WholeFile {
    explicit WholeFile(const char* path) {
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0) return;
        size_t room = 0;
        for (;;) {
            if (size == room) {
                room = room * 2 + 4096;
                char* const grown = static_cast<char*>(std::realloc(bytes, room));
                if (!grown) break;
                bytes = grown;
            }
            const ssize_t got = read(file, bytes + size, room - size);
            if (got > 0) {
                size += static_cast<size_t>(got);
            } else if (got == 0) {
                complete = true;
                break;
            } else if (errno != EINTR) {
                break;
            }
        }
        close(file);
    }
    ~WholeFile() { std::free(bytes); }
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    /// Calls `visit` with each of the file's texts that a 0 ends.
    template <class Visit>
    void ForEachText(Visit visit) const {
        for (size_t start = 0; start < size;) {
            const void* const end = std::memchr(bytes + start, '\0', size - start);
            const size_t length =
                end ? static_cast<size_t>(static_cast<const char*>(end) - (bytes + start))
                    : size - start;
            if (!visit(std::string_view(bytes + start, length))) return;
            start += length + 1;
        }
    }

    char* bytes = nullptr;
    size_t size = 0;
    bool complete = false;
};

/// What the loader took at the start of the program for its own list of directories and for its
/// cache: `LD_LIBRARY_PATH` of the starting environment, or the loader's `--library-path` where the
/// loader was run as a program. A program's later changes to its environment change neither.
struct StartingInputs {
    /// False where the inputs cannot be told.
    bool known = false;
    /// Whether the loader has a list of `LD_LIBRARY_PATH`; a program that runs with rights its
    /// user lacks has none.
    bool hasLibraryPath = false;
    std::string_view libraryPath;
    bool usesCache = true;
};

/// `libraryPath` points into `environment` or `commandLine`, which must outlive the answer.
StartingInputs ReadStartingInputs(const WholeFile& environment, const WholeFile& commandLine) {
    StartingInputs inputs;
    if (!environment.complete) return inputs;
    // The loader takes the last of the variable's definitions.
    environment.ForEachText([&](std::string_view variable) {
        constexpr std::string_view kName = "LD_LIBRARY_PATH=";
        if (variable.starts_with(kName)) {
            inputs.hasLibraryPath = true;
            inputs.libraryPath = variable.substr(kName.size());
        }
        return true;
    });
    // The kernel gives the loader's address only where it loaded the loader for the program; the
    // loader, run as a program, makes the rest of the vector look as if the program had been run.
    if (getauxval(AT_BASE) == 0) {
        if (!commandLine.complete) return inputs;
        bool first = true;
        bool inOptions = true;
        bool takesValue = false;
        std::string_view option;
        bool understood = true;
        commandLine.ForEachText([&](std::string_view word) {
            if (std::exchange(first, false)) return true;
            if (takesValue) {
                if (option == "--library-path") {
                    inputs.hasLibraryPath = true;
                    inputs.libraryPath = word;
                }
                takesValue = false;
                return true;
            }
            constexpr std::string_view kWithValue[] = {
                "--library-path",     "--audit", "--preload", "--argv0", "--glibc-hwcaps-prepend",
                "--glibc-hwcaps-mask"};
            constexpr std::string_view kAlone[] = {"--list",          "--verify",
                                                   "--list-tunables", "--list-diagnostics",
                                                   "--help",          "--version"};
            option = word;
            if (std::find(std::begin(kWithValue), std::end(kWithValue), word) !=
                std::end(kWithValue)) {
                takesValue = true;
            } else if (word == "--inhibit-cache") {
                inputs.usesCache = false;
            } else if (word == "--inhibit-rpath") {
                // It takes run paths away from the objects it names.
                understood = false;
            } else if (std::find(std::begin(kAlone), std::end(kAlone), word) == std::end(kAlone)) {
                inOptions = false;
            }
            return inOptions && understood;
        });
        if (!understood || takesValue) return inputs;
    }
    // The loader ignores the variable for a program with rights its user lacks, and an empty one.
    if (getauxval(AT_SECURE) != 0 || inputs.libraryPath.empty()) inputs.hasLibraryPath = false;
    inputs.known = true;
    return inputs;
}

/// One of the loader's lists of directories, as given to it.
struct ListInput {
    std::string_view value;
    const char* separators;
    /// The loader drops a run path of which no directory existed when it searched it.
    bool mayVanish;

    /// A `$` token is expanded in the loader's own way.
    bool Expands() const { return value.find('$') != std::string_view::npos; }

    /// Whether the loader may have dropped the list: a relative entry always counts as there, and
    /// a directory that is there now is taken to have been there.
    bool MayHaveVanished() const {
        if (!mayVanish) return false;
        bool vanished = true;
        ForEachKeptEntry(value, separators, [&](std::string_view entry) {
            Path directory;
            const int written = std::snprintf(directory, sizeof directory, "%.*s",
                                              static_cast<int>(entry.size()), entry.data());
            vanished = !entry.empty() && entry.front() == '/' && written >= 0 &&
                       static_cast<size_t>(written) < sizeof directory && !IsDirectory(directory);
            return vanished;
        });
        return vanished;
    }
};

/// How many entries the loader lists for `value` at `first`, or none when they are not the
/// entries there.
std::optional<size_t> EntriesAt(const ListInput& list, std::span<const Dl_serpath> entries,
                                size_t first) {
    size_t end = first;
    bool same = true;
    ForEachKeptEntry(list.value, list.separators, [&](std::string_view entry) {
        same = end < entries.size() && ListedAs(entry, entries[end].dls_name);
        if (same) ++end;
        return same;
    });
    if (!same) return std::nullopt;
    return end - first;
}

/// Where the loader's lists begin among the entries that it lists for this library, in its order:
/// the run paths of the old kind (this library's, those of the objects that loaded it, the
/// program's), `LD_LIBRARY_PATH`, this library's run path, and, after the loader's cache, the
/// system's directories. The loader searches a list to its end or to a failure, then the next.
class ListBounds {
public:
    /// Unknown unless the loader's inputs show every list.
    ListBounds(std::span<const Dl_serpath> entries, const SearchingObjects& objects,
               const StartingInputs& start) {
        if (!objects.found || !start.known) return;
        ListInput lists[3];
        size_t count = 0;
        const SearchInputs& library = objects.library;
        if (!library.runPath && library.oldRunPath && *library.oldRunPath) {
            lists[count++] = {library.oldRunPath, ":", true};
        }
        // Objects between this library and the program may add run paths that show nowhere here:
        // then the entries fail to match, and the bounds stay unknown.
        const bool programList =
            !library.runPath && objects.program.oldRunPath && *objects.program.oldRunPath;
        if (programList) lists[count++] = {objects.program.oldRunPath, ":", true};
        if (start.hasLibraryPath) lists[count++] = {start.libraryPath, ":;", false};
        if (library.runPath && *library.runPath) lists[count++] = {library.runPath, ":", true};

        size_t at = 0;
        for (size_t i = 0; i < count; ++i) {
            if (lists[i].Expands()) return;
            const std::optional<size_t> length = EntriesAt(lists[i], entries, at);
            if (!length && !lists[i].MayHaveVanished()) return;
            if (!length) continue;
            mStarts[mCount++] = at;
            at += *length;
            // The program's run path is listed again after the run paths of the objects that led
            // to this library, though the loader searches it once: a second search of the same
            // directories meets the same files.
            const bool program = programList && lists[i].value.data() == objects.program.oldRunPath;
            const std::optional<size_t> again =
                program && *length > 0 ? EntriesAt(lists[i], entries, at) : std::nullopt;
            if (again) {
                mStarts[mCount++] = at;
                at += *again;
            }
        }
        if (library.noDefaultDirectories) {
            if (at != entries.size()) return;
        } else {
            mSystemStart = at;
            mStarts[mCount++] = at;
        }
        mStarts[mCount++] = entries.size();
        mKnown = true;
    }

    bool Known() const { return mKnown; }

    /// Where the list after the one that holds `entry` begins.
    std::optional<size_t> NextList(size_t entry) const {
        if (!mKnown) return std::nullopt;
        for (size_t i = 0; i < mCount; ++i) {
            if (mStarts[i] > entry) return mStarts[i];
        }
        return std::nullopt;
    }

    /// Where the system's directories begin, before which the loader asks its cache; none when it
    /// does not search them.
    std::optional<size_t> SystemStart() const {
        if (!mKnown || mSystemStart == kNone) return std::nullopt;
        return mSystemStart;
    }

private:
    static constexpr size_t kNone = SIZE_MAX;
    size_t mStarts[7] = {};
    size_t mCount = 0;
    size_t mSystemStart = kNone;
    bool mKnown = false;
};

/// What the loader's cache answers for a bare name.
struct CacheAnswer {
    enum Kind { kNothing, kPath, kUnknown } kind = kNothing;
    Path path{};
};

/// Whether two names are one for the cache, which compares runs of digits by their values.
bool SameForCache(const char* a, const char* b) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (*a != '\0') {
        if (isDigit(*a) != isDigit(*b)) return false;
        if (isDigit(*a)) {
            unsigned long long first = 0;
            unsigned long long second = 0;
            while (isDigit(*a)) first = first * 10 + static_cast<unsigned>(*a++ - '0');
            while (isDigit(*b)) second = second * 10 + static_cast<unsigned>(*b++ - '0');
            if (first != second) return false;
        } else if (*a++ != *b++) {
            return false;
        }
    }
    return *b == '\0';
}

/// The flags of a cache entry of a library for this process's machine and word size.
#if defined(__x86_64__)
constexpr std::int32_t kCacheFlags = 0x0303;
#elif defined(__aarch64__)
constexpr std::int32_t kCacheFlags = 0x0a03;
#else
constexpr std::int32_t kCacheFlags = -1;
#endif

/// Looks the name up in the loader's cache, as the loader does: the first entry of the name for
/// this machine. Unknown where the cache offers the name with hardware capabilities, which choose
/// among entries in ways of the loader's own, or where the cache cannot be read as the loader
/// reads it; nothing where there is no cache, as the loader then has none.
CacheAnswer LookUpInCache(const char* name) {
    CacheAnswer answer;
    const int file = open("/etc/ld.so.cache", O_RDONLY | O_CLOEXEC);
    if (file < 0) return answer;
    struct stat status {};
    void* mapped = MAP_FAILED;
    if (fstat(file, &status) == 0 && status.st_size > 0) {
        mapped =
            mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, file, 0);
    }
    close(file);
    answer.kind = CacheAnswer::kUnknown;
    if (mapped == MAP_FAILED) return answer;
    const auto* const bytes = static_cast<const unsigned char*>(mapped);
    const auto size = static_cast<size_t>(status.st_size);

    // "glibc-ld.so.cache1.1", the count of entries and of string bytes, then flags and padding
    // to 48 bytes; each entry is flags, key and value, an unused word and the capabilities.
    constexpr std::string_view kMagic = "glibc-ld.so.cache1.1";
    constexpr size_t kHeaderSize = 48;
    constexpr size_t kEntrySize = 24;
    const auto word = [bytes](size_t at) {
        std::uint32_t value;
        std::memcpy(&value, bytes + at, sizeof value);
        return value;
    };
    const auto text = [&](std::uint32_t at) -> const char* {
        if (at >= size) return nullptr;
        const void* const end = std::memchr(bytes + at, '\0', size - at);
        return end ? reinterpret_cast<const char*>(bytes + at) : nullptr;
    };
    if (kCacheFlags != -1 && size >= kHeaderSize &&
        std::memcmp(bytes, kMagic.data(), kMagic.size()) == 0) {
        const size_t count = word(kMagic.size());
        if (count <= (size - kHeaderSize) / kEntrySize) {
            answer.kind = CacheAnswer::kNothing;
            for (size_t i = 0; i < count; ++i) {
                const size_t at = kHeaderSize + i * kEntrySize;
                const char* const key = text(word(at + 4));
                if (!key || !SameForCache(name, key)) continue;
                u64 capabilities;
                std::memcpy(&capabilities, bytes + at + 16, sizeof capabilities);
                if (capabilities != 0) {
                    answer.kind = CacheAnswer::kUnknown;
                    break;
                }
                const char* const value = text(word(at + 8));
                if (static_cast<std::int32_t>(word(at)) != kCacheFlags || !value) continue;
                const int written = std::snprintf(answer.path, sizeof answer.path, "%s", value);
                answer.kind = written >= 0 && static_cast<size_t>(written) < sizeof answer.path
                                  ? CacheAnswer::kPath
                                  : CacheAnswer::kUnknown;
                break;
            }
        }
    }
    munmap(mapped, size);
    return answer;
}

/// The first file of the absolute entries that the loader would not pass over, loaded by its full
/// path; null when there is none or when it fails to load. A failure that ends the loader's search
/// of a list goes on at the next list. Where the walk cannot tell where that list ends, or what the
/// loader's cache gives before the system's directories, it ends with null rather than load a file
/// that the loader may never reach.
void* LoadFromAbsoluteEntries(std::span<const Dl_serpath> entries, const char* name,
                              const ListBounds& bounds, bool usesCache) {
    const Header* const own = OwnHeader();
    const std::optional<size_t> systemStart = bounds.SystemStart();
    const CacheAnswer cached = usesCache ? LookUpInCache(name) : CacheAnswer{};
    // Where the cache lies among the entries, or what the loader takes of it for a library that
    // shuns the system's directories, is not known: no file can be said to come before it.
    if (!systemStart && cached.kind != CacheAnswer::kNothing) return nullptr;
    Path candidate;
    for (size_t entry = 0; entry <= entries.size(); ++entry) {
        if (systemStart && entry == *systemStart && cached.kind != CacheAnswer::kNothing) {
            if (cached.kind == CacheAnswer::kUnknown) return nullptr;
            // The loader goes on to the system's directories when it cannot use the cached file.
            const int file = open(cached.path, O_RDONLY | O_CLOEXEC);
            if (file >= 0) {
                const bool passedOver = PassedOver(file, own);
                close(file);
                if (!passedOver) return Load(cached.path);
            }
        }
        if (entry == entries.size()) break;
        const char* const directory = entries[entry].dls_name;
        if (directory[0] != '/') continue;
        switch (Meet(directory, name, own, candidate)) {
            case Meeting::kNothing: break;
            case Meeting::kEndOfList: {
                const std::optional<size_t> next = bounds.NextList(entry);
                if (!next) return nullptr;
                entry = *next - 1;
                break;
            }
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
        // An object that the loader already has under the name, by any name that it was loaded
        // under or by its soname, comes before any directory; asking maps nothing new.
        library = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!library) {
            const SearchingObjects objects = FindObjects();
            const WholeFile environment("/proc/self/environ");
            const WholeFile commandLine("/proc/self/cmdline");
            const StartingInputs start = ReadStartingInputs(environment, commandLine);
            const ListBounds bounds(entries, objects, start);
            library = LoadFromAbsoluteEntries(entries, name, bounds, start.usesCache);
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
