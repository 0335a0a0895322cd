#include "vek/sampling/SamplerParts.h"

#include <algorithm>
#include <cmath>

#include "vek/math/Scalar.h"

namespace VEK::Objects::detail {

float Jitter::Draw(ARandomGenerator* generator) const {
    if (!generator || iterations < 1) return 0;
    float sum = 0;
    for (int i = 0; i < iterations; ++i) sum += static_cast<float>(generator->Random());
    return (sum / static_cast<float>(iterations) - 0.5f) * strength;
}

GridWalk::GridWalk(int cellCount)
    : mCellsPerAxis(
          static_cast<int>(RoundHalfUp(std::sqrt(static_cast<float>(std::max(cellCount, 1)))))) {}

std::optional<vec2<float>> GridWalk::Next() {
    if (mRow == mCellsPerAxis) return std::nullopt;
    const vec2<float> center(StratumCenter(mColumn, mCellsPerAxis),
                             StratumCenter(mRow, mCellsPerAxis));
    if (++mColumn == mCellsPerAxis) {
        mColumn = 0;
        ++mRow;
    }
    return center;
}

}  // namespace VEK::Objects::detail
