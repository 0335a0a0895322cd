#include "vek/platform/Descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace VEK::Platform {

Descriptor::~Descriptor() {
    if (*this) close(mNumber);
}

std::string_view ReadStartOfFile(const char* path, std::span<char> buffer) noexcept {
    if (buffer.empty()) return {};
    const Descriptor file(open(path, O_RDONLY | O_CLOEXEC));
    const ssize_t size = file ? read(file.Number(), buffer.data(), buffer.size() - 1) : -1;
    const size_t length = static_cast<size_t>(std::max<ssize_t>(size, 0));
    buffer[length] = '\0';
    return {buffer.data(), length};
}

}  // namespace VEK::Platform
