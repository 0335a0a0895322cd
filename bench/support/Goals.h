#pragma once

#include <benchmark/benchmark.h>

namespace VEK::Bench {

/// A speed goal: a ratio between two benchmarks of one run. Define one as a constant beside them.
///
/// A benchmark is named by its function and arguments ("Tessellate/64"), followed by "/threads:N"
/// where it runs on more than one thread. Its time is the wall time for one item where it calls
/// `SetItemsProcessed` (use `UseRealTime` with threads or waits), else for one iteration; the
/// fastest repetition counts.
struct Goal {
    enum Kind {
        kTimeAtMost,        ///< time of `measured` / time of `reference` <= `ratio`
        kThroughputAtLeast  ///< time of `reference` / time of `measured` >= `ratio`
    };

    Goal(const char* title, const char* measured, Kind kind, double ratio, const char* reference);
};

}  // namespace VEK::Bench
