#pragma once

#include <optional>

#include "vek/math/Vector.h"
#include "vek/memory/New.h"
#include "vek/platform/Export.h"
#include "vek/sampling/ASampleGenerator.h"

// What the library's samplers are put together from.

namespace VEK::Objects::detail {

/// The operations that follow from a sampler's class alone.
template <class Self, int kDimension>
class VEK_API Sampler : public ASampleGenerator {
public:
    void Delete() override { delete this; }
    int Dimension() const override { return kDimension; }

    /// Null when memory runs out.
    IClone* Clone() const override {
        Owned<Self> clone(New<Self>(static_cast<const Self&>(*this)));
        if (!clone || (RandomGenerator() && !clone->RandomGenerator())) return nullptr;
        return clone.release();
    }

protected:
    explicit Sampler(const wchar_t* name) : ASampleGenerator(name) {}
};

/// A random displacement: the mean of some random numbers, centred on 0 and scaled.
struct VEK_API Jitter {
    /// Within half the strength of 0. Exactly 0 without a generator or without iterations.
    float Draw(ARandomGenerator* generator) const;

    float strength = 1;
    int iterations = 1;
};

/// A sampler of as many points as its total, whose jitter the host sets.
template <class Self, int kDimension>
class VEK_API JitterSampler : public Sampler<Self, kDimension> {
public:
    /// The width of the range of the jitter; 1 to begin with.
    float JitterStrength() const { return mJitter.strength; }
    void JitterStrength(float strength) { mJitter.strength = strength; }

    /// How many random numbers make one jitter; 1 to begin with. More draw it towards the middle.
    int JitterIterations() const { return mJitter.iterations; }
    void JitterIterations(int iterations) { mJitter.iterations = iterations; }

    void Reset() override {
        mTaken = 0;
        ASampleGenerator::Reset();
    }

protected:
    explicit JitterSampler(const wchar_t* name) : Sampler<Self, kDimension>(name) {
        this->UseDefaultGenerator();
    }

    std::optional<int> NextIndex() {
        if (mTaken >= this->TotalSampleCount()) return std::nullopt;
        return mTaken++;
    }

    float DrawJitter() { return mJitter.Draw(this->RandomGenerator()); }

private:
    Jitter mJitter;
    int mTaken = 0;
};

/// The middle of stratum `index` of `count` equal strata of the unit interval.
inline float StratumCenter(int index, int count) {
    return static_cast<float>((index + 0.5) / count);
}

/// Walks the cell centres of a square grid over the unit square, row by row.
class VEK_API GridWalk {
public:
    /// A walk that has ended.
    GridWalk() = default;

    /// The grid whose side is the square root of `cellCount`, rounded, and at least 1.
    explicit GridWalk(int cellCount);

    float CellSize() const { return 1.0f / static_cast<float>(mCellsPerAxis); }
    std::optional<vec2<float>> Next();

private:
    int mCellsPerAxis = 0;
    int mColumn = 0;
    int mRow = 0;
};

}  // namespace VEK::Objects::detail
