#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"
#include "vek/sampling/SamplerParts.h"

// The library's samplers. Each is named after its class, and N is its `TotalSampleCount`.

namespace VEK::Objects {

/// N evenly spaced points from 0 to 1, both included.
class VEK_API UniformSampler1 : public detail::Sampler<UniformSampler1, 1> {
public:
    UniformSampler1() : Sampler(L"UniformSampler1") {}

    void Reset() override { mTaken = 0; }
    bool NextSample(float* out) override;

private:
    int mTaken = 0;
};

/// The middles of N equal strata, each moved by a jitter. The jitter is not scaled to the stratum:
/// a strength above 1 / N lets points leave theirs, and the unit interval.
class VEK_API JitteredSampler1 : public detail::JitterSampler<JitteredSampler1, 1> {
public:
    JitteredSampler1() : JitterSampler(L"JitteredSampler1") {}

    bool NextSample(float* out) override;
};

/// The cell centres of a square grid, row by row. It has the square root of N, rounded, to a side,
/// and at least one cell.
class VEK_API UniformSampler2 : public detail::Sampler<UniformSampler2, 2> {
public:
    UniformSampler2() : Sampler(L"UniformSampler2") {}

    void Reset() override { mGrid = detail::GridWalk(TotalSampleCount()); }
    bool NextSample(float* out) override;

private:
    detail::GridWalk mGrid;
};

/// N random points: the middle of the square, moved by a jitter along each axis.
class VEK_API RandomSampler2 : public detail::JitterSampler<RandomSampler2, 2> {
public:
    RandomSampler2() : JitterSampler(L"RandomSampler2") {}

    bool NextSample(float* out) override;
};

/// One random point in each cell of the grid of `UniformSampler2`.
class VEK_API JitteredSampler2 : public detail::Sampler<JitteredSampler2, 2> {
public:
    JitteredSampler2() : Sampler(L"JitteredSampler2") { UseDefaultGenerator(); }

    void Reset() override;
    bool NextSample(float* out) override;

private:
    detail::GridWalk mGrid;
    detail::Jitter mJitter;
};

/// N points: x is the middle of each stratum, y the base-2 radical inverse of an index that starts
/// after the first seed and does not wrap past `UINT_MAX`. `Reset` raises N to at least 1.
class VEK_API HammersleySampler2 : public detail::Sampler<HammersleySampler2, 2> {
public:
    HammersleySampler2() : Sampler(L"HammersleySampler2") {}

    void Reset() override;
    bool NextSample(float* out) override;

private:
    int mStrata = 0;
    int mTaken = 0;
    u64 mIndex = 0;
};

/// The radical inverses in bases 2 and 3 of the indices after the first seed and up to N, so
/// N - seed points. `Reset` raises N to at least 1.
class VEK_API HaltonSampler2 : public detail::Sampler<HaltonSampler2, 2> {
public:
    HaltonSampler2() : Sampler(L"HaltonSampler2") {}

    void Reset() override;
    bool NextSample(float* out) override;

private:
    i64 mIndex = 0;
};

}  // namespace VEK::Objects
