#include "vek/platform/Clock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace VEK::Platform {
namespace {

const auto kLoadTime = std::chrono::steady_clock::now();

/// Longer values of TZ are never taken for the one before: the zone is read again for each.
constexpr size_t kLongestKeptZone = 255;

/// What TZ held when the zone was last read, by any thread.
struct ZoneSeen {
    std::mutex mutex;
    bool known = false;  // false until the first reading, and after a value too long to keep
    bool set = false;
    char value[kLongestKeptZone + 1] = {};
};

constinit ZoneSeen zoneSeen;

/// The runtime reads the zone again at every `tzset`, and with TZ unset that is a look at the zone
/// file each time, so it is called only when TZ has changed since the last call.
void FollowZone() {
    const std::lock_guard lock(zoneSeen.mutex);
    const char* const zone = std::getenv("TZ");
    const size_t length = zone ? strnlen(zone, kLongestKeptZone + 1) : 0;
    const bool keepable = length <= kLongestKeptZone;
    const bool unchanged = zoneSeen.known && keepable && (zone != nullptr) == zoneSeen.set &&
                           (!zone || std::memcmp(zoneSeen.value, zone, length + 1) == 0);
    if (unchanged) return;
    tzset();
    zoneSeen.known = keepable;
    zoneSeen.set = zone != nullptr;
    if (zone && keepable) std::memcpy(zoneSeen.value, zone, length + 1);
}

}  // namespace

i64 MillisecondsSinceLoad() noexcept {
    return (std::chrono::steady_clock::now() - kLoadTime) / std::chrono::milliseconds(1);
}

bool LocalTime(i64 seconds, std::tm& calendar) noexcept {
    const std::time_t time = seconds;
    FollowZone();
    return localtime_r(&time, &calendar) != nullptr;
}

}  // namespace VEK::Platform
