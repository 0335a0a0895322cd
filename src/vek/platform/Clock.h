#pragma once

#include <ctime>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Platform {

/// Monotonic time since the library was loaded.
VEK_API i64 MillisecondsSinceLoad() noexcept;

/// The calendar time, in the local zone, of a count of seconds since 1970.
VEK_API bool LocalTime(i64 seconds, std::tm& calendar) noexcept;

}  // namespace VEK::Platform
