#include "vek/sampling/Samplers.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "support/Matchers.h"
#include "support/TestAllocator.h"
#include "vek/sampling/RandomGeneratorDMC16.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using Coordinates = std::vector<float>;

/// The coordinates of the remaining points, one after another.
Coordinates Drain(ISampleGenerator& sampler) {
    Coordinates all;
    for (float point[2]; sampler.NextSample(point);) {
        all.insert(all.end(), point, point + sampler.Dimension());
    }
    return all;
}

Coordinates Draw(ISampleGenerator& sampler, int total) {
    sampler.TotalSampleCount(total);
    sampler.Reset();
    return Drain(sampler);
}

auto Are(const std::vector<double>& expected) { return testing::Pointwise(Near(1e-6), expected); }

/// Answers 0.25 and 0.75 in turn.
class Alternating : public RandomGeneratorDMC16 {
public:
    double Random() override { return mValue = 1 - mValue; }
    ARandomGenerator* Duplicate() const override { return New<Alternating>(*this); }

private:
    double mValue = 0.75;
};

void UseAlternating(ISampleGenerator& sampler) {
    const Owned<ARandomGenerator> previous(sampler.RandomGenerator());
    sampler.RandomGenerator(New<Alternating>());
}

TEST(Samplers, UniformPointsIncludeBothEnds) {
    UniformSampler1 sampler;
    EXPECT_THAT(Draw(sampler, 5), Are({0, 0.25, 0.5, 0.75, 1}));
    EXPECT_THAT(Draw(sampler, 2), Are({0, 1}));
    EXPECT_THAT(Draw(sampler, 1), Are({0}));
    EXPECT_THAT(Draw(sampler, 0), IsEmpty());
}

TEST(Samplers, TheGridIsTheNearestSquare) {
    UniformSampler2 sampler;
    EXPECT_THAT(Drain(sampler), IsEmpty());
    EXPECT_THAT(Draw(sampler, 5), Are({0.25, 0.25, 0.75, 0.25, 0.25, 0.75, 0.75, 0.75}));
    EXPECT_EQ(Draw(sampler, 7).size(), 2u * 9);
    EXPECT_THAT(Draw(sampler, 0), Are({0.5, 0.5}));
    EXPECT_THAT(Draw(sampler, INT_MIN), Are({0.5, 0.5}));
}

/// Answers one half always, so that a jittered grid gives its cell centres exactly.
class Middle : public RandomGeneratorDMC16 {
public:
    double Random() override { return 0.5; }
    ARandomGenerator* Duplicate() const override { return New<Middle>(*this); }
};

/// The grids whose side follows from the total, the jittered one without its jitter.
struct Grids {
    Grids() {
        const Owned<ARandomGenerator> previous(jittered.RandomGenerator());
        jittered.RandomGenerator(New<Middle>());
    }

    UniformSampler2 uniform;
    JitteredSampler2 jittered;
    const struct {
        const char* name;
        ISampleGenerator& sampler;
    } all[2] = {{"UniformSampler2", uniform}, {"JitteredSampler2", jittered}};
};

/// The x of the first point, the centre 0.5 / side of the first cell. Up to the largest side of an
/// int total it tells each side from the next: they differ by 1 / side, far beyond float rounding.
float FirstX(ISampleGenerator& sampler, int total) {
    sampler.TotalSampleCount(total);
    sampler.Reset();
    float point[2] = {};
    sampler.NextSample(point);
    return point[0];
}

/// The totals whose rounded square root is `side`: side^2 - side < total <= side^2 + side.
struct RootRange {
    long long first, last;
};
RootRange TotalsOfSide(long long side) { return {side * side - side + 1, side * side + side}; }

// The side is the square root of the total, rounded, for every total up to 2^22 + 2^12 and at both
// ends of the totals of every side an int total has. The first is 2048, for 2048^2 + 2048.
TEST(Samplers, TheGridHasTheRoundedRootOfItsTotalToASide) {
    Grids grids;
    for (const auto& [name, sampler] : grids.all) {
        SCOPED_TRACE(name);
        int misses = 0;
        long long firstMiss = 0;
        const auto check = [&](long long total, long long side) {
            const float expected = static_cast<float>(0.5 / static_cast<double>(side));
            if (FirstX(sampler, static_cast<int>(total)) == expected) return;
            if (misses++ == 0) firstMiss = total;
        };
        long long side = 1;
        for (long long total = 1; total <= (1 << 22) + (1 << 12); ++total) {
            if (total > TotalsOfSide(side).last) ++side;
            check(total, side);
        }
        for (side = 1; TotalsOfSide(side).first <= INT_MAX; ++side) {
            const auto [first, last] = TotalsOfSide(side);
            check(first, side);
            check(std::min<long long>(last, INT_MAX), side);
        }
        EXPECT_EQ(side, 46342);  // INT_MAX has the side 46341
        EXPECT_EQ(misses, 0) << "first wrong total " << firstMiss;

        EXPECT_EQ(Draw(sampler, 4196352).size(), 2u * 2048 * 2048);
        EXPECT_EQ(Draw(sampler, 2048 * 2048 + 2049).size(), 2u * 2049 * 2049);
    }
}

TEST(Samplers, JitterIsAbsoluteOnTheLineAndScaledToTheCellInTheGrid) {
    JitteredSampler1 line;
    JitteredSampler2 grid;
    RandomSampler2 scattered;
    UseAlternating(line);
    UseAlternating(grid);
    UseAlternating(scattered);
    EXPECT_THAT(Draw(line, 4), Are({-0.125, 0.625, 0.375, 1.125}));
    EXPECT_THAT(Draw(grid, 4), Are({0.125, 0.375, 0.625, 0.375, 0.125, 0.875, 0.625, 0.875}));
    scattered.JitterStrength(0.5f);
    EXPECT_THAT(Draw(scattered, 1), Are({0.375, 0.625}));
    scattered.JitterIterations(3);
    EXPECT_THAT(Draw(scattered, 1), Are({11 / 24.0, 13 / 24.0}));
    scattered.JitterIterations(0);
    EXPECT_THAT(Draw(scattered, 1), Are({0.5, 0.5}));

    const Owned<IClone> clone(line.Clone());
    EXPECT_THAT(Draw(dynamic_cast<JitteredSampler1&>(*clone), 2), Are({0, 1}));
}

TEST(Samplers, QuasiRandomPointsStartAfterTheFirstSeed) {
    HammersleySampler2 hammersley;
    HaltonSampler2 halton;
    EXPECT_THAT(Draw(hammersley, 4), Are({0.125, 0.5, 0.375, 0.25, 0.625, 0.75, 0.875, 0.125}));
    EXPECT_THAT(Draw(halton, 3), Are({0.5, 1 / 3.0, 0.25, 2 / 3.0, 0.75, 1 / 9.0}));

    const unsigned two = 2, largest = UINT_MAX;
    hammersley.SetSeeds(1, &two);
    halton.SetSeeds(1, &two);
    EXPECT_THAT(Draw(hammersley, 2), Are({0.25, 0.75, 0.75, 0.125}));
    EXPECT_THAT(Draw(halton, 3), Are({0.75, 1 / 9.0}));
    halton.SetSeeds(1, &largest);
    EXPECT_THAT(Draw(halton, 0), IsEmpty());
    EXPECT_EQ(halton.TotalSampleCount(), 1);
}

/// The base-2 radical inverse of all 64 bits of n: bit j adds 2^-(j + 1).
double RadicalInverse2Of(unsigned long long n) {
    double result = 0, place = 0.5;
    for (; n != 0; n >>= 1, place /= 2) result += (n & 1) * place;
    return result;
}

// The index seed + i + 1 is whole: it neither turns negative past INT_MAX nor wraps past UINT_MAX.
TEST(Samplers, HammersleyIndicesAreWholeForEverySeed) {
    for (const unsigned seed : {0u, 2u, 0x7ffffffeu, 0x80000000u, 0xfffffffeu}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        HammersleySampler2 hammersley;
        hammersley.SetSeeds(1, &seed);
        Coordinates expected;
        for (int i = 0; i < 4; ++i) {
            expected.push_back(static_cast<float>((i + 0.5) / 4));
            expected.push_back(static_cast<float>(RadicalInverse2Of(seed + i + 1ull)));
        }
        EXPECT_THAT(Draw(hammersley, 4), testing::ContainerEq(expected));
    }
}

TEST(Samplers, CountsAreExactBeyondThePrecisionOfFloat) {
    HammersleySampler2 hammersley;
    EXPECT_EQ(Draw(hammersley, 5859).size(), 2u * 5859);

    // A running sum in float would fit a 5860th cell into the first row.
    UniformSampler2 grid;
    grid.TotalSampleCount(5859 * 5859);
    grid.Reset();
    float point[2] = {};
    for (int i = 0; i < 5860; ++i) grid.NextSample(point);
    EXPECT_THAT(point, Are({0.5 / 5859, 1.5 / 5859}));

    UniformSampler1 line;
    line.TotalSampleCount((1 << 24) + 3);
    int count = 0;
    float last = 0;
    while (count <= line.TotalSampleCount() && line.NextSample(&last)) ++count;
    EXPECT_EQ(count, line.TotalSampleCount());
    EXPECT_EQ(last, 1);
}

TEST(Samplers, KeepTheirSeeds) {
    std::array<unsigned, 4> kept{};
    EXPECT_EQ(HaltonSampler2().GetSeeds(4, kept.data()), 0);
    RandomSampler2 sampler;
    const Coordinates usual = Draw(sampler, 3);
    EXPECT_EQ(sampler.GetSeeds(4, kept.data()), 2);
    EXPECT_THAT(kept, ElementsAre(521288629, 362436069, 0, 0));

    const unsigned many[] = {11, 12, 13, 14, 15, 16};
    sampler.SetSeeds(6, many);
    EXPECT_NE(Draw(sampler, 3), usual);
    sampler.GetSeeds(4, kept.data());
    EXPECT_THAT(kept, ElementsAre(11, 12, 0, 0));
    sampler.SetSeeds(2, nullptr);
    EXPECT_EQ(Draw(sampler, 3), usual);
}

TEST(Samplers, WithoutSeedsQuasiRandomPointsStartAtIndexOne) {
    const unsigned five = 5;
    HammersleySampler2 hammersley;
    HaltonSampler2 halton;
    for (ISampleGenerator* sampler :
         {static_cast<ISampleGenerator*>(&hammersley), static_cast<ISampleGenerator*>(&halton)}) {
        sampler->SetSeeds(1, &five);
        sampler->SetSeeds(0, nullptr);
    }
    EXPECT_THAT(Draw(hammersley, 2), Are({0.25, 0.5, 0.75, 0.25}));
    EXPECT_THAT(Draw(halton, 2), Are({0.5, 1 / 3.0, 0.25, 2 / 3.0}));
}

// Seeds that would hold the default generator at one value forever (0, and the fixed points
// a 2^16 - 1 of its multipliers a) draw as its default seeds do.
TEST(Samplers, SeedsThatWouldFixTheGeneratorDrawAsTheDefaults) {
    const std::vector<unsigned> collapsing[] = {{0, 0}, {0}, {1179647999, 2025259007}};
    for (const auto& seeds : collapsing) {
        SCOPED_TRACE(testing::Message() << "seed " << seeds[0] << " of " << seeds.size());
        JitteredSampler1 line, lineUsual;
        RandomSampler2 scattered, scatteredUsual;
        JitteredSampler2 grid, gridUsual;
        const struct {
            const char* name;
            ISampleGenerator& seeded;
            ISampleGenerator& usual;
        } cases[] = {{"JitteredSampler1", line, lineUsual},
                     {"RandomSampler2", scattered, scatteredUsual},
                     {"JitteredSampler2", grid, gridUsual}};
        for (const auto& [name, seeded, usual] : cases) {
            SCOPED_TRACE(name);
            seeded.SetSeeds(static_cast<int>(seeds.size()), seeds.data());
            EXPECT_EQ(Draw(seeded, 100), Draw(usual, 100));
        }
    }
}

TEST(Samplers, AreNamedAfterTheirClass) {
    EXPECT_EQ(UniformSampler1().Name(), Intern(L"UniformSampler1"));
    EXPECT_EQ(JitteredSampler2().Name(), Intern(L"JitteredSampler2"));
    EXPECT_EQ(HaltonSampler2().SuperClass(), nullptr);
}

template <class Sampler>
class AnySampler : public testing::Test {};
using AllSamplers =
    testing::Types<UniformSampler1, JitteredSampler1, UniformSampler2, RandomSampler2,
                   JitteredSampler2, HammersleySampler2, HaltonSampler2>;
TYPED_TEST_SUITE(AnySampler, AllSamplers);

TYPED_TEST(AnySampler, ResetReplaysAndCopiesGoOnByThemselves) {
    TypeParam sampler, assigned;
    Coordinates expected = Draw(sampler, 9);
    ASSERT_EQ(expected.size(), 9u * sampler.Dimension());
    EXPECT_THAT(Drain(sampler), IsEmpty());
    EXPECT_EQ(Draw(sampler, 9), expected);

    float first[2];
    sampler.Reset();
    sampler.NextSample(first);
    expected.erase(expected.begin(), expected.begin() + sampler.Dimension());
    sampler.AddVoidAttachment(Intern(L"owner"), first);
    auto* const clone = dynamic_cast<TypeParam*>(sampler.Clone());
    assigned = sampler;
    for (TypeParam* copy : {&sampler, clone, &assigned}) EXPECT_EQ(Drain(*copy), expected);
    EXPECT_EQ(clone->Name(), sampler.Name());
    EXPECT_EQ(clone->Attachments(), nullptr);
    clone->Delete();
}

// Seeds taken away leave none behind: the sampler draws as a new one does, a quasi-random one from
// index 1 again, whichever way the host says "no seeds".
TYPED_TEST(AnySampler, NoSeedsLeaveNoSeedBehind) {
    const unsigned seeds[] = {5, 6};
    const struct {
        const char* name;
        int count;
        const unsigned* seeds;
    } clearings[] = {{"none, null", 0, nullptr}, {"two, null", 2, nullptr}, {"none", 0, seeds}};
    TypeParam unseeded;
    const Coordinates fresh = Draw(unseeded, 4);
    for (const auto& [how, count, given] : clearings) {
        SCOPED_TRACE(how);
        TypeParam sampler;
        sampler.SetSeeds(2, seeds);
        Draw(sampler, 4);
        sampler.SetSeeds(count, given);
        EXPECT_EQ(Draw(sampler, 4), fresh);
    }
}

TYPED_TEST(AnySampler, ACloneIsWholeOrNull) {
    SweepAllocationFailures([] {
        TypeParam sampler;
        const Owned<IClone> clone(sampler.Clone());
        if (clone) {
            EXPECT_EQ(Draw(dynamic_cast<TypeParam&>(*clone), 4), Draw(sampler, 4));
        }
    });
}

}  // namespace
}  // namespace VEK::Objects
