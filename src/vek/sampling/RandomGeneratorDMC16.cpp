#include "vek/sampling/RandomGeneratorDMC16.h"

namespace VEK::Objects {
namespace {

/// Whether a generator with this multiplier, m, would stay on one value for ever from `state`. A
/// step takes c 2^16 + x to m x + c, which is the state times 2^-16 modulo m 2^16 - 1; so the
/// multiples of m 2^16 - 1 are the fixed points 0 and m 2^16 - 1 and the larger multiples that
/// one step takes to the second, and every other state stays away from them.
constexpr bool NeverMoves(unsigned state, unsigned multiplier) {
    return state % (multiplier * 0x10000u - 1) == 0;
}

}  // namespace

void RandomGeneratorDMC16::SetSeeds(int count, const unsigned* seeds) {
    const RandomGeneratorDMC16 defaults;
    if (count == 0 || !seeds) {
        *this = defaults;
        return;
    }
    mZ = seeds[0];
    if (count > 1) mW = seeds[1];
    if (NeverMoves(mZ, a)) mZ = defaults.mZ;
    if (NeverMoves(mW, b)) mW = defaults.mW;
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
