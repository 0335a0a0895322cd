#include <gmock/gmock.h>

#include <array>
#include <vector>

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

constexpr unsigned kA = 18000, kB = 30903;
constexpr unsigned kDefaultZ = 521288629, kDefaultW = 362436069;

/// One step of a 16-bit multiply-with-carry generator: the low half times the multiplier, plus
/// the high half, the carry.
constexpr unsigned Step(unsigned state, unsigned multiplier) {
    return multiplier * (state & 0xFFFF) + (state >> 16);
}

// A state c 2^16 + x steps to m x + c without wrapping, so it is fixed where (m - 1) x equals
// (2^16 - 1) c. Neither m - 1 shares a factor with 2^16 - 1 = 3 5 17 257, so x = k (2^16 - 1),
// c = k (m - 1), k = 0 or 1: 0 and m 2^16 - 1. The state steps to itself times 2^-16 modulo
// m 2^16 - 1, so its larger multiples reach the fixed point in one step and stay there.
constexpr unsigned kFixedZ = kA * 0x10000 - 1, kFixedW = kB * 0x10000 - 1;
static_assert(kFixedZ == 1179647999 && kFixedW == 2025259007);
static_assert(Step(kFixedZ, kA) == kFixedZ && Step(kFixedW, kB) == kFixedW);
static_assert(Step(2 * kFixedZ, kA) == kFixedZ && Step(3 * kFixedZ, kA) == kFixedZ);
static_assert(Step(2 * kFixedW, kB) == kFixedW && Step(0, kA) == 0);

/// The first values of the two generators from the given states, by their recurrence.
std::vector<unsigned> Recurrence(unsigned z, unsigned w, int count) {
    std::vector<unsigned> values;
    for (int i = 0; i < count; ++i) {
        z = Step(z, kA);
        w = Step(w, kB);
        values.push_back((z << 16) + (w & 0xFFFF));
    }
    return values;
}

std::vector<unsigned> FirstValues(ARandomGenerator& generator, int count) {
    std::vector<unsigned> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.RandomInt());
    return values;
}

// A state that the generator would never leave takes the default seed of its half; any other
// state, next to one of those included, is kept and runs its recurrence.
TEST(RandomGeneratorDMC16, NoSeedFixesItsSequence) {
    const struct {
        const char* name;
        std::vector<unsigned> seeds;
        unsigned z, w;
    } cases[] = {
        {"zeros", {0, 0}, kDefaultZ, kDefaultW},
        {"one zero", {0}, kDefaultZ, kDefaultW},
        {"fixed points", {kFixedZ, kFixedW}, kDefaultZ, kDefaultW},
        {"a fixed z", {kFixedZ, 12345}, kDefaultZ, 12345},
        {"a fixed w", {12345, 0}, 12345, kDefaultW},
        {"a step from fixed", {2 * kFixedZ, 2 * kFixedW}, kDefaultZ, kDefaultW},
        {"three times fixed", {3 * kFixedZ, kFixedW}, kDefaultZ, kDefaultW},
        {"next to fixed", {kFixedZ + 1, kFixedW - 1}, kFixedZ + 1, kFixedW - 1},
        {"next to zero", {1, 0xFFFFFFFF}, 1, 0xFFFFFFFF},
    };
    for (const auto& [name, seeds, z, w] : cases) {
        SCOPED_TRACE(name);
        RandomGeneratorDMC16 generator;
        generator.SetSeeds(static_cast<int>(seeds.size()), seeds.data());
        std::array<unsigned, 2> states{};
        EXPECT_EQ(generator.GetSeeds(2, states.data()), 2);
        EXPECT_THAT(states, ElementsAre(z, w));
        const std::vector<unsigned> values = FirstValues(generator, 6);
        EXPECT_EQ(values, Recurrence(z, w, 6));
        EXPECT_NE(values[4], values[5]);
    }
    RandomGeneratorDMC16 zeros;
    const unsigned twoZeros[] = {0, 0};
    zeros.SetSeeds(2, twoZeros);
    EXPECT_THAT(FirstValues(zeros, 2), ElementsAre(1168299085u, 520487819u));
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
