/*
 * Duplicates a generator by seeding a new `RandomGeneratorDMC16`, whatever the class of the
 * source.
 */
#include "vek/sampling/ARandomGenerator.h"

#include <algorithm>

#include "vek/memory/New.h"
#include "vek/sampling/RandomGeneratorDMC16.h"

namespace VEK::Objects {

ARandomGenerator* ARandomGenerator::Duplicate() const {
    constexpr int kWanted = RandomGeneratorDMC16::kSeedCount;
    unsigned seeds[kWanted] = {};
    // Held to the array's size, so `SetSeeds` is never told of more.
    const int count = std::min(GetSeeds(kWanted, seeds), kWanted);
    ARandomGenerator* const duplicate = New<RandomGeneratorDMC16>();
    if (duplicate) duplicate->SetSeeds(count, seeds);
    return duplicate;
}

}  // namespace VEK::Objects
