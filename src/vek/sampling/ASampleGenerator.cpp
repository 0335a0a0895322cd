/*
 * Keeps a sampler's seeds apart from its generator, since a `RandomGeneratorDMC16` answers its
 * running state as its seeds. `SetSeeds` stores seeds and passes them on, and `Reset` hands the
 * stored ones back to rewind the sequence. Assignment takes the stored seeds along with a
 * duplicate generator, so a copy can rewind too.
 */
#include "vek/sampling/ASampleGenerator.h"

#include <algorithm>

#include "vek/sampling/RandomGeneratorDMC16.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {

UString* ISampleGenerator::superClass = nullptr;

ASampleGenerator::ASampleGenerator(const wchar_t* name) { Name(Intern(name)); }

ASampleGenerator::ASampleGenerator(const ASampleGenerator& other) : ISampleGenerator() {
    *this = other;
}

ASampleGenerator& ASampleGenerator::operator=(const ASampleGenerator& other) {
    if (this == &other) return *this;
    mGenerator.reset(other.mGenerator ? other.mGenerator->Duplicate() : nullptr);
    Name(other.Name());
    mSeeds = other.mSeeds;
    mSeedCount = other.mSeedCount;
    mTotal = other.mTotal;
    return *this;
}

void ASampleGenerator::RandomGenerator(ARandomGenerator* generator) {
    // Letting go comes first: `reset` alone would delete the old generator, which now belongs to
    // the caller.
    static_cast<void>(mGenerator.release());
    mGenerator.reset(generator);
}

void ASampleGenerator::SetSeeds(int count, const unsigned* seeds) {
    // No seeds clear the stored ones, so that nothing of them lives on as the first seed.
    mSeedCount = seeds ? std::clamp(count, 0, kMaxSeeds) : 0;
    if (mSeedCount == 0) mSeeds.fill(0);
    std::copy_n(seeds, mSeedCount, mSeeds.begin());
    if (mGenerator) mGenerator->SetSeeds(count, seeds);
}

int ASampleGenerator::GetSeeds(int count, unsigned* seeds) const {
    const int available = mGenerator ? mGenerator->GetSeeds(0, nullptr) : 0;
    // A count of 4 with a `RandomGeneratorDMC16` writes two seeds. Without a generator nothing is
    // written, even if seeds are kept.
    if (seeds) std::copy_n(mSeeds.begin(), std::min({count, available, kMaxSeeds}), seeds);
    return available;
}

void ASampleGenerator::Reset() {
    if (mGenerator) mGenerator->SetSeeds(mSeedCount, mSeeds.data());
}

void ASampleGenerator::UseDefaultGenerator() {
    mGenerator.reset(New<RandomGeneratorDMC16>());
    if (mGenerator) mSeedCount = mGenerator->GetSeeds(kMaxSeeds, mSeeds.data());
}

}  // namespace VEK::Objects
