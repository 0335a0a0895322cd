#include "vek/platform/Clock.h"

#include <chrono>

namespace VEK::Platform {
namespace {

const auto kLoadTime = std::chrono::steady_clock::now();

}  // namespace

i64 MillisecondsSinceLoad() noexcept {
    return (std::chrono::steady_clock::now() - kLoadTime) / std::chrono::milliseconds(1);
}

bool LocalTime(i64 seconds, std::tm& calendar) noexcept {
    const std::time_t time = seconds;
    tzset();
    return localtime_r(&time, &calendar) != nullptr;
}

}  // namespace VEK::Platform
