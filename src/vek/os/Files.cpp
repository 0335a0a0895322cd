#include "vek/os/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "vek/os/Text.h"
#include "vek/platform/Random.h"
#include "vek/platform/Unicode.h"
#include "vek/strings/KString.h"
#include "vek/strings/UString.h"

namespace VEK::OS {
namespace {

using Platform::NativeName;

/// The whole counted text: a name that holds U+0000 is refused, where its terminated text would
/// name a shorter path.
NativeName NameOf(const Objects::KString& path) {
    return NativeName(std::wstring_view(path.Buffer(), path.GetLen()));
}

NativeName NameOf(const Objects::UString& path) {
    if (!path.Buffer() || path.Length() < 0) return NativeName(path.Buffer());
    return NativeName(std::wstring_view(path.Buffer(), path.GetLen()));
}

int Open(std::FILE** out, const NativeName& path, const char* mode) {
    if (!out || path.Text()) return fopen(out, path.Text(), mode);
    *out = nullptr;
    return path.Error();
}

int OpenWithNarrowMode(std::FILE** out, const NativeName& path, const char* mode) {
    constexpr size_t kModeSize = 20;
    wchar_t wideMode[kModeSize];
    const bool converted = mbstowcs(nullptr, wideMode, kModeSize, mode, kModeSize) == 0;
    // A mode with no UTF-8 form is no mode that fopen takes.
    const NativeName nativeMode(converted ? wideMode : nullptr);
    return Open(out, path, nativeMode.Text());
}

void OpenStream(std::wifstream& stream, const NativeName& path, int mode) {
    stream.open(path.Text() ? path.Text() : "", static_cast<std::ios_base::openmode>(mode));
    if (!path.Text()) errno = path.Error();
}

/// The variables are read only where the program runs with the rights of its own user: a
/// privileged one would take a folder that the user who started it chose, and the user could
/// place a link there before the program opens the name. A wide caller passes over a folder whose
/// name has no wide form, as over a missing one.
const char* TemporaryDirectory(const char* wanted, bool wide) {
    const char* const choices[] = {secure_getenv("TMPDIR"), secure_getenv("TMP"), wanted};
    for (const char* const directory : choices) {
        FileStatus status;
        if (wide && directory && !Platform::IsUtf8(directory)) continue;
        if (stat(directory, &status) == 0 && status.isDirectory) return directory;
    }
    return "/tmp";
}

/// Every name takes this many digits, the most that a 64-bit number needs, so that whether a
/// prefix fits never depends on the number drawn.
constexpr int kSuffixDigits = std::numeric_limits<u64>::digits10 + 1;

/// Whether a file name of `stem`'s last part and the suffix fits in the folder that `stem` names.
bool FitsFolder(const std::string& stem) {
    const size_t slash = stem.rfind('/');
    const std::string folder = stem.substr(0, slash == 0 ? 1 : slash);
    const size_t nameLength = stem.size() - slash - 1 + kSuffixDigits;
    const long longest = Platform::LongestFileName(folder.c_str());
    return longest < 0 || nameLength <= static_cast<size_t>(longest);
}

char* TemporaryName(const char* directory, const char* prefix, bool wide) try {
    std::string stem = std::filesystem::path(TemporaryDirectory(directory, wide)) / "";
    if (prefix) stem += prefix;
    if (!FitsFolder(stem)) return nullptr;
    std::string path;
    for (;;) {
        char digits[kSuffixDigits + 1];
        std::snprintf(digits, sizeof digits, "%0*llu", kSuffixDigits,
                      static_cast<unsigned long long>(Platform::RandomNumber()));
        path.assign(stem).append(digits);
        if (!std::filesystem::exists(path)) return strdup(path.c_str());
    }
} catch (const std::exception&) {
    return nullptr;
}

}  // namespace

int fopen(std::FILE** out, const char* path, const char* mode) {
    if (!out) return EINVAL;
    *out = nullptr;
    if (!path || !mode) return EINVAL;
    *out = std::fopen(path, mode);
    return *out ? 0 : errno;
}

int wfopen(std::FILE** out, const wchar_t* path, const wchar_t* mode) {
    // A mode with no UTF-8 form is no mode that fopen takes.
    const NativeName nativeMode(mode);
    return Open(out, NativeName(path), nativeMode.Text());
}

int tmpfile(std::FILE** out) {
    if (!out) return EINVAL;
    *out = std::tmpfile();
    return *out ? 0 : errno;
}

int ufopen(std::FILE** out, const Objects::UString& path, const char* mode) {
    return OpenWithNarrowMode(out, NameOf(path), mode);
}

int ufopen(std::FILE** out, const Objects::KString& path, const char* mode) {
    return OpenWithNarrowMode(out, NameOf(path), mode);
}

void wfopen(std::wifstream& stream, const wchar_t* path, int mode) {
    OpenStream(stream, NativeName(path), mode);
}

void ufopen(std::wifstream& stream, const Objects::UString& path, int mode) {
    OpenStream(stream, NameOf(path), mode);
}

void ufopen(std::wifstream& stream, const Objects::KString& path, int mode) {
    OpenStream(stream, NameOf(path), mode);
}

i64 filelength(std::FILE* stream) {
    FileStatus status;
    return stream && Platform::ReadFileStatus(stream, status) ? status.size : -1;
}

int stat(const char* path, FileStatus* status) {
    if (path && status) return Platform::ReadFileStatus(path, *status) ? 0 : -1;
    errno = EINVAL;
    return -1;
}

int wstat(const wchar_t* path, FileStatus* status) {
    const NativeName native(path);
    if (native.Text()) return stat(native.Text(), status);
    errno = native.Error();
    return -1;
}

char* tempnam(const char* directory, const char* prefix) {
    return TemporaryName(directory, prefix, /*wide=*/false);
}

wchar_t* wtempnam(const wchar_t* directory, const wchar_t* prefix) {
    const NativeName folder(directory);
    const NativeName start(prefix);
    // A folder that is too long is passed over like a missing one, as tempnam passes it over.
    const int refused = folder.Error() == EILSEQ ? EILSEQ : prefix ? start.Error() : 0;
    if (refused != 0) {
        errno = refused;
        return nullptr;
    }
    char* const narrow = TemporaryName(folder.Text(), start.Text(), /*wide=*/true);
    if (!narrow) return nullptr;
    const size_t length = Platform::Utf8ToWide(narrow);
    auto* const wide = static_cast<wchar_t*>(std::calloc(length + 1, sizeof(wchar_t)));
    Platform::Utf8ToWide(narrow, wide, length);
    std::free(narrow);
    return wide;
}

}  // namespace VEK::OS
