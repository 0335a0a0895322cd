#include <oneapi/tbb/scalable_allocator.h>

#include <array>
#include <cstdlib>

#include "support/Goals.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/HeapOperators.h"
#include "vek/memory/IFixedBlockAllocator.h"

namespace VEK::Objects {
namespace {

using Bench::Goal;

constexpr size_t kBlockSize = 48;
constexpr size_t kBatch = 1000;

/// A thread keeps two chunks' worth of freed blocks, so its batch stays with it. What exceeds that
/// passes to other threads, at the price of a cache miss for each block.
constexpr unsigned kBlocksPerChunk = 512;

template <class Allocate, class Free>
void AllocateThenFree(benchmark::State& state, Allocate allocate, Free free) {
    std::array<void*, kBatch> blocks;
    for (auto _ : state) {
        for (void*& block : blocks) block = allocate();
        benchmark::DoNotOptimize(blocks);
        for (void* const block : blocks) free(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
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

void ConcurrentBlocks(benchmark::State& state) {
    IFixedBlockAllocator& allocator =
        *ObjModel::ConcurrentFixedBlockAllocatorCreator()->CreateFixedBlockAllocator(
            nullptr, kBlockSize, kBlocksPerChunk, 0);
    AllocateThenFree(
        state, [&] { return allocator.Allocate(); }, [&](void* p) { allocator.Deallocate(p); });
}

BENCHMARK(ScalableMalloc);
BENCHMARK(Protocol);
BENCHMARK(Malloc);
BENCHMARK(ConcurrentBlocks)->UseRealTime()->Threads(1)->Threads(8);

const Goal kProtocol("new and delete through the protocol", "Protocol", Goal::kTimeAtMost, 1.5,
                     "ScalableMalloc");
const Goal kOneThread("concurrent fixed blocks, one thread", "ConcurrentBlocks", Goal::kTimeAtMost,
                      2.0, "Malloc");
const Goal kEightThreads("concurrent fixed blocks, 8 threads", "ConcurrentBlocks/threads:8",
                         Goal::kThroughputAtLeast, 5.0, "ConcurrentBlocks");

}  // namespace
}  // namespace VEK::Objects
