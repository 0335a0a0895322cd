/*
 * Turns a running position into points, one for each `NextSample`, until the position reaches its
 * end. `Reset` rewinds that position; the grid samplers and the Hammersley sampler also take their
 * size from the total there, so they give no points before the first `Reset`. The jittered
 * samplers draw from the generator, while the Hammersley and Halton samplers use just the first
 * seed, as a starting index.
 */
#include "vek/sampling/Samplers.h"

#include <algorithm>

#include "vek/sampling/RandomUtilities.h"

namespace VEK::Objects {

bool UniformSampler1::NextSample(float* out) {
    if (mTaken >= TotalSampleCount()) return false;
    // N = 5 has 4 gaps, so steps of 0.25. N = 1 has none, and the floor of 1 then puts its point
    // at 0 instead of dividing 0 by 0.
    const double gaps = std::max(TotalSampleCount() - 1, 1);
    out[0] = static_cast<float>(mTaken++ / gaps);
    return true;
}

bool JitteredSampler1::NextSample(float* out) {
    const auto index = NextIndex();
    if (!index) return false;
    out[0] = detail::StratumCenter(*index, TotalSampleCount()) + DrawJitter();
    return true;
}

bool UniformSampler2::NextSample(float* out) {
    const auto center = mGrid.Next();
    if (!center) return false;
    out[0] = center->x;
    out[1] = center->y;
    return true;
}

bool RandomSampler2::NextSample(float* out) {
    if (!NextIndex()) return false;
    out[0] = 0.5f + DrawJitter();
    out[1] = 0.5f + DrawJitter();
    return true;
}

void JitteredSampler2::Reset() {
    // The count is rounded to a square: a total of 10 gives 3 by 3 cells, so 9 points.
    mGrid = detail::GridWalk(TotalSampleCount());
    ASampleGenerator::Reset();
}

bool JitteredSampler2::NextSample(float* out) {
    const auto center = mGrid.Next();
    if (!center) return false;
    out[0] = center->x + mJitter.Draw(RandomGenerator()) * mGrid.CellSize();
    out[1] = center->y + mJitter.Draw(RandomGenerator()) * mGrid.CellSize();
    return true;
}

void HammersleySampler2::Reset() {
    TotalSampleCount(std::max(TotalSampleCount(), 1));
    mStrata = TotalSampleCount();
    mTaken = 0;
    mIndex = FirstSeed();
}

bool HammersleySampler2::NextSample(float* out) {
    if (mTaken == mStrata) return false;
    // With N = 4 and a first seed of 0, the points are (0.125, 0.5), (0.375, 0.25), (0.625, 0.75)
    // and (0.875, 0.125).
    out[0] = detail::StratumCenter(mTaken++, mStrata);
    // The whole index: its low 32 bits mirrored behind the point, then the bits above them.
    const u64 index = ++mIndex;
    const auto low = static_cast<long long>(index & 0xFFFFFFFF);
    const auto high = static_cast<long long>(index >> 32);
    out[1] = static_cast<float>(RandomUtilities::RandomVanDerCorput(low, 0) +
                                RandomUtilities::RandomVanDerCorput(high, 0) * 0x1p-32);
    return true;
}

void HaltonSampler2::Reset() {
    TotalSampleCount(std::max(TotalSampleCount(), 1));
    mIndex = FirstSeed();
}

bool HaltonSampler2::NextSample(float* out) {
    if (mIndex >= TotalSampleCount()) return false;
    // The test above keeps the raised index within the total, so it fits an int. Index 3 gives
    // (3/4, 1/9).
    const int index = static_cast<int>(++mIndex);
    out[0] = static_cast<float>(RandomUtilities::RadicalInverse2(index));
    out[1] = static_cast<float>(RandomUtilities::RadicalInverse(index, 3));
    return true;
}

}  // namespace VEK::Objects
