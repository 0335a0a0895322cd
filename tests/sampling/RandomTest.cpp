#include <gmock/gmock.h>

#include <array>

#include "vek/sampling/RandomGeneratorDMC16.h"
#include "vek/sampling/RandomUtilities.h"

namespace VEK::Objects {
namespace {

using testing::ElementsAre;

TEST(RandomGeneratorDMC16, HasAFixedSequence) {
    RandomGeneratorDMC16 generator;
    EXPECT_EQ(generator.RandomInt(), 1168299085u);
    EXPECT_EQ(generator.RandomInt(), 520487819u);
    generator.SetSeeds(0, nullptr);
    EXPECT_EQ(generator.Random(), 1168299085 / 4294967296.0);
}

TEST(RandomGeneratorDMC16, SeedsAreItsTwoStates) {
    RandomGeneratorDMC16 generator;
    std::array<unsigned, 3> seeds = {7, 8, 9};
    generator.SetSeeds(1, seeds.data());
    EXPECT_EQ(generator.GetSeeds(1, seeds.data()), 2);
    EXPECT_THAT(seeds, ElementsAre(7, 8, 9));
    generator.GetSeeds(3, seeds.data());
    EXPECT_THAT(seeds, ElementsAre(7, 362436069, 9));
}

TEST(RandomUtilities, RadicalInversesMirrorTheDigits) {
    EXPECT_EQ(RandomUtilities::RadicalInverse2(6), 0.375);
    EXPECT_EQ(RandomUtilities::RadicalInverse2(-6), 0);
    EXPECT_DOUBLE_EQ(RandomUtilities::RadicalInverse(5, 3), 7.0 / 9);
    EXPECT_DOUBLE_EQ(RandomUtilities::RadicalInverse(1230, 10), 0.0321);
    EXPECT_EQ(RandomUtilities::RadicalInverse(-5, 3), 0);
    for (const int base : {1, 0, -1}) EXPECT_EQ(RandomUtilities::RadicalInverse(5, base), 0);
}

TEST(RandomUtilities, SequencesUseTheLow32Bits) {
    EXPECT_EQ(RandomUtilities::RandomVanDerCorput(1, 0x10000000), 0.5625);
    EXPECT_EQ(RandomUtilities::RandomVanDerCorput(0x180000000, 0x100000000), 0x1p-32);
    EXPECT_EQ(RandomUtilities::RandomLarcher(4, 0), 0.875);
    const double sobol[] = {0, 0.5, 0.75, 0.25, 0.625};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(RandomUtilities::RandomSobol(n, 0), sobol[n]);
}

}  // namespace
}  // namespace VEK::Objects
