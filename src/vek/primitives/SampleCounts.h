#pragma once

#include "vek/containers/ListOfInts.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

class APrimitiveContext;

/// What the context's level of detail multiplies sampling counts by: 2, 1, 1/2 or 1/4.
VEK_API double DetailScale(const APrimitiveContext* ctx);

/// `count` rounded toward zero and held within the range of `int`; 0 for NaN.
VEK_API int TruncateCount(double count);

/// `count` times `scale`, multiplied in float and then truncated.
inline int ScaleCount(int count, float scale) {
    return TruncateCount(static_cast<float>(count) * scale);
}

/// The samples that `counts` asks for in one parameter direction, raised to `minimum`. A missing
/// entry gives the minimum too.
VEK_API int SampleCount(const ListOfInts& counts, int direction, int minimum = 0);

}  // namespace VEK::Objects
