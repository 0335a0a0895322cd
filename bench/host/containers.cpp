// Appends that a host's code makes, compiled with the optimizer that hosts usually bring (-O2)
// rather than the library's own: the inline parts of the list are what a host compiles, and a loop
// can keep its registers under one optimizer and lose them under another.

#include <vector>

#include "support/Goals.h"
#include "vek/containers/ListOfInts.h"
#include "vek/memory/ProtocolAllocator.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

constexpr int kMillion = 1'000'000;

// Both sides take their room at once, from the same heap, so that neither grows nor meets new
// pages: what is left is the append itself.
void ReservedListAdd(benchmark::State& state) {
    for (auto _ : state) {
        ListOfInts list(kMillion);
        for (int n = 0; n < kMillion; ++n) list.Add(n);
        benchmark::DoNotOptimize(list.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReservedListAdd);

void ReservedVectorPushBack(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int, ProtocolAllocator<int>> vector;
        vector.reserve(kMillion);
        for (int n = 0; n < kMillion; ++n) vector.push_back(n);
        benchmark::DoNotOptimize(vector.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReservedVectorPushBack);

}  // namespace
}  // namespace VEK::Bench
