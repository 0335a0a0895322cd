#pragma once

#include "vek/platform/Export.h"
#include "vek/sampling/ARandomGenerator.h"

namespace VEK::Objects {

/// Two 16-bit multiply-with-carry generators, one for each half of the result. Their states are the
/// two seeds. Not for secrets.
class VEK_API RandomGeneratorDMC16 : public ARandomGenerator {
public:
    static constexpr int kSeedCount = 2;

    /// One seed leaves the second state alone; none, or null, restores the defaults. A seed from
    /// which its generator would give one value for ever takes that state's default instead, and
    /// `GetSeeds` answers the default: these are the multiples of m 2^16 - 1 for its multiplier m,
    /// so 0, 1179647999 and its double and triple for the first state, and 0, 2025259007 and its
    /// double for the second.
    void SetSeeds(int count, const unsigned* seeds) override;
    int GetSeeds(int count, unsigned* seeds) const override;
    unsigned RandomInt() override;
    double Random() override;

private:
    /// The multipliers of `mZ` and `mW`.
    static constexpr unsigned a = 18000;
    static constexpr unsigned b = 30903;

    unsigned mZ = 521288629;
    unsigned mW = 362436069;
};

}  // namespace VEK::Objects
