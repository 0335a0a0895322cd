#include "vek/os/Thread.h"

#include <atomic>
#include <cstdint>

#include "vek/platform/Thread.h"

namespace VEK::OS {
namespace {

constinit std::atomic<std::uint32_t> stackLimit = 512 * 1024;

}  // namespace

unsigned ThreadID() { return Platform::CurrentThreadId(); }

unsigned long GetThreadStackLimit() { return stackLimit; }

bool SetThreadStackLimit(unsigned long bytes) {
    if (bytes == 0 || bytes > UINT32_MAX) return false;
    stackLimit = static_cast<std::uint32_t>(bytes);
    return true;
}

}  // namespace VEK::OS
