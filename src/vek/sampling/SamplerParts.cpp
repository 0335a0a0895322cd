#include "vek/sampling/SamplerParts.h"

#include <algorithm>
#include <cmath>

#include "vek/platform/Types.h"

namespace VEK::Objects::detail {

float Jitter::Draw(ARandomGenerator* generator) const {
    if (!generator || iterations < 1) return 0;
    float sum = 0;
    for (int i = 0; i < iterations; ++i) sum += static_cast<float>(generator->Random());
    return (sum / static_cast<float>(iterations) - 0.5f) * strength;
}

namespace {

/// The square root of `n` rounded to the nearest integer, exactly: the m with
/// m^2 - m < n <= m^2 + m. No integer has a root halfway between two others.
int RoundedSquareRoot(int n) {
    // The root in doubles is the floor for every int already; the steps make that plain.
    auto root = static_cast<i64>(std::sqrt(static_cast<double>(n)));
    while (root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return static_cast<int>(n > root * root + root ? root + 1 : root);
}

}  // namespace

GridWalk::GridWalk(int cellCount) : mCellsPerAxis(RoundedSquareRoot(std::max(cellCount, 1))) {}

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
