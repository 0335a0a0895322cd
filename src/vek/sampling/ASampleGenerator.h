#pragma once

#include <array>

#include "vek/memory/New.h"
#include "vek/platform/Export.h"
#include "vek/sampling/ARandomGenerator.h"
#include "vek/sampling/ISampleGenerator.h"

namespace VEK::Objects {

/// What every sampler keeps: its generator, its seeds and its total.
///
/// A copy gets a generator of its own (see `ARandomGenerator::Duplicate`) and goes on from the same
/// place in the sequence. Attachments are not copied.
class VEK_API ASampleGenerator : public ISampleGenerator {
public:
    ASampleGenerator() = default;
    ASampleGenerator(const ASampleGenerator& other);
    ASampleGenerator& operator=(const ASampleGenerator& other);

    void RandomGenerator(ARandomGenerator* generator) override;
    ARandomGenerator* RandomGenerator() const override { return mGenerator.get(); }
    void SetSeeds(int count, const unsigned* seeds) override;
    int GetSeeds(int count, unsigned* seeds) const override;
    void Reset() override;
    void TotalSampleCount(int count) override { mTotal = count; }
    int TotalSampleCount() const override { return mTotal; }

protected:
    explicit ASampleGenerator(const wchar_t* name);

    /// Installs a `RandomGeneratorDMC16` and keeps its seeds.
    void UseDefaultGenerator();

    unsigned FirstSeed() const { return mSeeds[0]; }

private:
    static constexpr int kMaxSeeds = 4;

    Owned<ARandomGenerator> mGenerator;
    std::array<unsigned, kMaxSeeds> mSeeds{};
    int mSeedCount = 0;
    int mTotal = 0;
};

}  // namespace VEK::Objects
