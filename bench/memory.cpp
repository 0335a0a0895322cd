#include <oneapi/tbb/scalable_allocator.h>

#include <cstdlib>
#include <vector>

#include "support/Goals.h"
#include "vek/memory/DefaultConcurrentFixedBlockedAllocator.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

using Bench::Goal;

constexpr size_t kBlockSize = 48;

/// As the library itself asks for, for its iterators.
constexpr unsigned kBlocksPerChunk = 64;

/// A thread keeps two chunks' worth of freed blocks, which hold a small batch. Most of a large one
/// passes through its queue, where other threads may take it.
constexpr int kSmallBatch = 100;
constexpr int kLargeBatch = 1000;

template <class Allocate, class Free>
void AllocateThenFree(benchmark::State& state, Allocate allocate, Free free) {
    std::vector<void*> blocks(state.range(0));
    for (auto _ : state) {
        for (void*& block : blocks) block = allocate();
        benchmark::DoNotOptimize(blocks.data());
        benchmark::ClobberMemory();
        for (void* const block : blocks) free(block);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ScalableMalloc(benchmark::State& state) {
    AllocateThenFree(
        state, [] { return scalable_malloc(kBlockSize); }, [](void* p) { scalable_free(p); });
}

void Protocol(benchmark::State& state) {
    AllocateThenFree(
        state, [] { return HeapOperators::operator new(kBlockSize); },
        [](void* p) { HeapOperators::operator delete(p); });
}

void Malloc(benchmark::State& state) {
    AllocateThenFree(
        state, [] { return std::malloc(kBlockSize); }, [](void* p) { std::free(p); });
}

/// Each run has an allocator of its own, and inherits no blocks that other runs have shuffled.
IFixedBlockAllocator* concurrent = nullptr;

void MakeConcurrent(const benchmark::State&) {
    concurrent =
        New<DefaultConcurrentFixedBlockedAllocator>(nullptr, kBlockSize, kBlocksPerChunk, 0u);
}

void DeleteConcurrent(const benchmark::State&) { concurrent->Delete(); }

void ConcurrentBlocks(benchmark::State& state) {
    AllocateThenFree(
        state, [] { return concurrent->Allocate(); }, [](void* p) { concurrent->Deallocate(p); });
}

BENCHMARK(ScalableMalloc)->Arg(kLargeBatch);
BENCHMARK(Protocol)->Arg(kLargeBatch);
BENCHMARK(Malloc)->Arg(kLargeBatch);
BENCHMARK(ConcurrentBlocks)
    ->Setup(MakeConcurrent)
    ->Teardown(DeleteConcurrent)
    ->Arg(kSmallBatch)
    ->Arg(kLargeBatch)
    ->UseRealTime()
    ->Threads(1)
    ->Threads(8);

const Goal kProtocol("new and delete through the protocol", "Protocol/1000", Goal::kTimeAtMost, 1.5,
                     "ScalableMalloc/1000");
const Goal kOneThread("concurrent fixed blocks, one thread", "ConcurrentBlocks/1000",
                      Goal::kTimeAtMost, 2.0, "Malloc/1000");
const Goal kOwnBlocks("concurrent fixed blocks, 8 threads, batch of 100",
                      "ConcurrentBlocks/100/threads:8", Goal::kThroughputAtLeast, 5.0,
                      "ConcurrentBlocks/100");
const Goal kSharedBlocks("concurrent fixed blocks, 8 threads, batch of 1000",
                         "ConcurrentBlocks/1000/threads:8", Goal::kThroughputAtLeast, 5.0,
                         "ConcurrentBlocks/1000");

}  // namespace
}  // namespace VEK::Objects
