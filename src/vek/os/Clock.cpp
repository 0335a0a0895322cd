/*
 * Measures intervals with a steady counter and writes calendar times as English text.
 */
#include "vek/os/Clock.h"

#include <cerrno>
#include <chrono>
#include <cwchar>

#include "vek/os/Format.h"
#include "vek/platform/Clock.h"
#include "vek/platform/Locale.h"

namespace VEK::OS {

using Counter = std::chrono::steady_clock;

i64 ClockTicks() { return Counter::now().time_since_epoch().count(); }

i64 ClockFrequency() { return Counter::duration(std::chrono::seconds(1)).count(); }

void StartTime(i64* total) {
    // The total is only meaningful again after EndTime: 500 becomes -500 at tick 1000, and 800
    // when the interval ends at tick 1300.
    if (total) *total -= ClockTicks();
}

void EndTime(i64* total) {
    if (total) *total += ClockTicks();
}

// The division is done in double and narrowed last, as a float holds whole numbers exactly only up
// to 16777216.
float TicksToMSec(i64 ticks) {
    return static_cast<float>(static_cast<double>(ticks) * 1000.0 /
                              static_cast<double>(ClockFrequency()));
}

int wctime(wchar_t* buffer, size_t size, const i64* time) {
    constexpr i64 kEndOfYear3000 = 32'535'215'999;
    if (!buffer || size == 0) return EINVAL;
    std::tm calendar = {};
    if (time && *time >= 0 && *time <= kEndOfYear3000 && Platform::LocalTime(*time, calendar)) {
        const Platform::ScopedLocale english(get_ansi_locale());
        // A result of 0 means that the text and its terminator did not fit. The buffer's content
        // is then unspecified, so it is emptied below.
        if (std::wcsftime(buffer, size, L"%a %b %e %T %Y\n", &calendar) != 0) return 0;
    }
    *buffer = 0;
    return EINVAL;
}

}  // namespace VEK::OS
