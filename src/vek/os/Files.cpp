#include "vek/os/Files.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "vek/os/Text.h"
#include "vek/platform/Unicode.h"
#include "vek/strings/KString.h"
#include "vek/strings/UString.h"

namespace VEK::OS {
namespace {

using Platform::NativeName;

int OpenWithNarrowMode(std::FILE** out, const wchar_t* path, const char* mode) {
    constexpr size_t kModeSize = 20;
    wchar_t wideMode[kModeSize];
    const bool converted = mbstowcs(nullptr, wideMode, kModeSize, mode, kModeSize) == 0;
    return wfopen(out, path, converted ? wideMode : nullptr);
}

/// A wide caller passes over a folder whose name has no wide form, as over a missing one.
const char* TemporaryDirectory(const char* wanted, bool wide) {
    const char* const choices[] = {std::getenv("TMPDIR"), std::getenv("TMP"), wanted};
    for (const char* const directory : choices) {
        FileStatus status;
        if (wide && directory && !Platform::IsUtf8(directory)) continue;
        if (stat(directory, &status) == 0 && status.isDirectory) return directory;
    }
    return "/tmp";
}

char* TemporaryName(const char* directory, const char* prefix, bool wide) try {
    std::string stem = std::filesystem::path(TemporaryDirectory(directory, wide)) / "";
    if (prefix) stem += prefix;
    std::random_device random;
    for (;;) {
        const std::string path =
            stem + std::to_string(std::uniform_int_distribution<u64>()(random));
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
    const NativeName native(path);
    // A mode with no UTF-8 form is no mode that fopen takes.
    const NativeName nativeMode(mode);
    if (!out || native.Text()) return fopen(out, native.Text(), nativeMode.Text());
    *out = nullptr;
    return native.Error();
}

int tmpfile(std::FILE** out) {
    if (!out) return EINVAL;
    *out = std::tmpfile();
    return *out ? 0 : errno;
}

int ufopen(std::FILE** out, const Objects::UString& path, const char* mode) {
    return OpenWithNarrowMode(out, path.Buffer(), mode);
}

int ufopen(std::FILE** out, const Objects::KString& path, const char* mode) {
    return OpenWithNarrowMode(out, path.Buffer(), mode);
}

void wfopen(std::wifstream& stream, const wchar_t* path, int mode) {
    const NativeName native(path);
    stream.open(native.Text() ? native.Text() : "", static_cast<std::ios_base::openmode>(mode));
}

void ufopen(std::wifstream& stream, const Objects::UString& path, int mode) {
    wfopen(stream, path.Buffer(), mode);
}

void ufopen(std::wifstream& stream, const Objects::KString& path, int mode) {
    wfopen(stream, path.Buffer(), mode);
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
