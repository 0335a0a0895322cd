#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "vek/primitives/APrimitive.h"

// Bodies for tessellation benchmarks. Each asks for positions and normals under a default context,
// and counts a vertex as an item. Without `counts`, the shape's `ActiveSamplingCount` is used.

namespace VEK::Bench {

/// Times `SamplePoints` into builders that append to reserved vectors.
void TimeTessellation(benchmark::State& state, const Objects::APrimitive& shape,
                      const std::vector<int>& counts = {});

/// Times the `Replay` of that mesh into the same builders.
void TimeReplay(benchmark::State& state, const Objects::APrimitive& shape,
                const std::vector<int>& counts = {});

/// Times `SamplePoints` into builders that keep nothing.
void TimeDiscardedTessellation(benchmark::State& state, const Objects::APrimitive& shape,
                               const std::vector<int>& counts = {});

}  // namespace VEK::Bench
