#include "vek/sampling/RandomGeneratorDMC16.h"

namespace VEK::Objects {

void RandomGeneratorDMC16::SetSeeds(int count, const unsigned* seeds) {
    if (count == 0 || !seeds) {
        *this = RandomGeneratorDMC16();
        return;
    }
    mZ = seeds[0];
    if (count > 1) mW = seeds[1];
}

int RandomGeneratorDMC16::GetSeeds(int count, unsigned* seeds) const {
    if (seeds && count > 0) seeds[0] = mZ;
    if (seeds && count > 1) seeds[1] = mW;
    return kSeedCount;
}

unsigned RandomGeneratorDMC16::RandomInt() {
    // The low half of a state is its value and the high half its carry.
    constexpr unsigned kLowHalf = 0xFFFF;
    mZ = a * (mZ & kLowHalf) + (mZ >> 16);
    mW = b * (mW & kLowHalf) + (mW >> 16);
    return (mZ << 16) + (mW & kLowHalf);
}

double RandomGeneratorDMC16::Random() { return RandomGeneratorDMC16::RandomInt() * 0x1p-32; }

}  // namespace VEK::Objects
