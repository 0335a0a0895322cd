/*
 * Turns a level of detail and the counts asked for into sample numbers that fit an `int`.
 */
#include "vek/primitives/SampleCounts.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "vek/primitives/APrimitiveContext.h"

namespace VEK::Objects {

double DetailScale(const APrimitiveContext* ctx) {
    const int level = ctx ? ctx->GeomLOD() : APrimitiveContext::kDefaultLOD;
    if (level >= 12) return 2;
    if (level >= 8) return 1;
    if (level >= 4) return 0.5;
    return 0.25;
}

int TruncateCount(double count) {
    // Clamping comes before the cast because converting an out-of-range double to `int` is
    // undefined: 3e9 becomes INT_MAX.
    return std::isnan(count) ? 0 : static_cast<int>(std::clamp<double>(count, INT_MIN, INT_MAX));
}

int SampleCount(const ListOfInts& counts, int direction, int minimum) {
    return direction < counts.Count() ? std::max(counts[direction], minimum) : minimum;
}

}  // namespace VEK::Objects
