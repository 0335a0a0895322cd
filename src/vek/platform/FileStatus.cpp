#include "vek/platform/FileStatus.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace VEK::Platform {
namespace {

FileStatus FromNative(const struct stat& native) {
    return {.device = native.st_dev,
            .inode = native.st_ino,
            .mode = native.st_mode,
            .linkCount = native.st_nlink,
            .user = native.st_uid,
            .group = native.st_gid,
            .size = native.st_size,
            .accessTime = native.st_atime,
            .modificationTime = native.st_mtime,
            .changeTime = native.st_ctime,
            .isDirectory = S_ISDIR(native.st_mode)};
}

}  // namespace

bool ReadFileStatus(const char* path, FileStatus& status) noexcept {
    struct stat native = {};
    if (stat(path, &native) != 0) return false;
    status = FromNative(native);
    return true;
}

bool ReadFileStatus(std::FILE* stream, FileStatus& status) noexcept {
    struct stat native = {};
    if (fstat(fileno(stream), &native) != 0) return false;
    status = FromNative(native);
    return true;
}

long LongestFileName(const char* folder) noexcept {
    errno = 0;
    const long longest = pathconf(folder, _PC_NAME_MAX);
    return longest >= 0 || errno == 0 ? longest : NAME_MAX;
}

}  // namespace VEK::Platform
