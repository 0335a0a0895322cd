#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::OS {

/// The monotonic high-resolution counter.
VEK_API i64 ClockTicks();

/// Ticks in a second.
VEK_API i64 ClockFrequency();

/// Each pair of calls adds the ticks between them to `total`.
VEK_API void StartTime(i64* total);
VEK_API void EndTime(i64* total);

VEK_API float TicksToMSec(i64 ticks);

/// Writes seconds since 1970 as local time, "Thu Jan  1 00:00:00 1970\n". `EINVAL` when `size` is
/// below 26 or the time is not between 1970 and the year 3000.
VEK_API int wctime(wchar_t* buffer, size_t size, const i64* time);

}  // namespace VEK::OS
