#include <algorithm>
#include <bitset>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "support/Goals.h"
#include "vek/containers/BitArray.h"
#include "vek/containers/ListOfInts.h"
#include "vek/containers/NumberTable.h"
#include "vek/memory/ProtocolAllocator.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

constexpr int kMillion = 1'000'000;

std::vector<int> RandomInts(unsigned seed) {
    std::vector<int> values(kMillion);
    std::ranges::generate(values, std::mt19937(seed));
    return values;
}

void ListAdd(benchmark::State& state) {
    for (auto _ : state) {
        ListOfInts list;
        for (int n = 0; n < kMillion; ++n) list.Add(n);
        benchmark::DoNotOptimize(list.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ListAdd);

// On the list's own allocator: otherwise the ratio compares two heaps' page faults, not the
// appends.
void VectorPushBack(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int, ProtocolAllocator<int>> vector;
        for (int n = 0; n < kMillion; ++n) vector.push_back(n);
        benchmark::DoNotOptimize(vector.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(VectorPushBack);

const Goal kAddGoal("Add of a million ints to a list", "ListAdd", Goal::kTimeAtMost, 1.2,
                    "VectorPushBack");

// The two sides are in host/containers.cpp, compiled as a host compiles them.
const Goal kReservedAddGoal("Add of a million ints to a reserved list, compiled as a host",
                            "ReservedListAdd", Goal::kTimeAtMost, 1.2, "ReservedVectorPushBack");

void SortingPermutation(benchmark::State& state) {
    const IntTable table(kMillion, kMillion, RandomInts(1).data());
    std::vector<int> permutation(kMillion);
    for (auto _ : state) {
        table.GetSortingPermutation(permutation.data());
        benchmark::DoNotOptimize(permutation.data());
    }
}
BENCHMARK(SortingPermutation);

void StdSortOfIndices(benchmark::State& state) {
    const std::vector<int> keys = RandomInts(1);
    std::vector<int> permutation(kMillion);
    for (auto _ : state) {
        std::iota(permutation.begin(), permutation.end(), 0);
        std::sort(permutation.begin(), permutation.end(),
                  [&](int a, int b) { return keys[a] < keys[b]; });
        benchmark::DoNotOptimize(permutation.data());
    }
}
BENCHMARK(StdSortOfIndices);

const Goal kSortGoal("sorting a million random ints by permutation", "SortingPermutation",
                     Goal::kTimeAtMost, 2.0, "StdSortOfIndices");

BitArray RandomBitArray(unsigned seed) {
    BitArray bits(kMillion, false);
    for (int position = 0; const int value : RandomInts(seed)) bits.Set(position++, value & 1);
    return bits;
}

auto RandomBitset(unsigned seed) {
    auto bits = std::make_unique<std::bitset<kMillion>>();
    for (int position = 0; const int value : RandomInts(seed)) bits->set(position++, value & 1);
    return bits;
}

void BitArrayAndOrCount(benchmark::State& state) {
    BitArray bits = RandomBitArray(1);
    const BitArray mask = RandomBitArray(2);
    const BitArray extra = RandomBitArray(3);
    for (auto _ : state) {
        bits &= mask;
        bits |= extra;
        benchmark::DoNotOptimize(bits.NumberSet());
    }
}
BENCHMARK(BitArrayAndOrCount);

void BitsetAndOrCount(benchmark::State& state) {
    const auto bits = RandomBitset(1);
    const auto mask = RandomBitset(2);
    const auto extra = RandomBitset(3);
    for (auto _ : state) {
        *bits &= *mask;
        *bits |= *extra;
        benchmark::DoNotOptimize(bits->count());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BitsetAndOrCount);

const Goal kBitsGoal("and, or and count over a million bits", "BitArrayAndOrCount",
                     Goal::kTimeAtMost, 1.5, "BitsetAndOrCount");

}  // namespace
}  // namespace VEK::Bench
