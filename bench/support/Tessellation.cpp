/*
 * Measures how fast one shape writes its mesh, by sampling it or by replaying a recording of it.
 * Each entry point first tessellates the shape once outside the timed loop; that mesh presizes the
 * builders' target, supplies the vertex count and, for replay, is the data replayed. TimeWriting
 * owns the loop and takes the writing step as a callable, so the variants differ only in that
 * callable and in the builder types.
 */
#include "support/Tessellation.h"

#include "support/Replay.h"
#include "support/Tessellated.h"

namespace VEK::Bench {
namespace {

using namespace Objects;
using namespace Objects::Testing;

constexpr unsigned kChannels = kPositionChannel | kNormalChannel;

class DiscardingVertexBuilder : public RecordingVertexBuilder {
public:
    using RecordingVertexBuilder::AddPosition;
    using RecordingVertexBuilder::RecordingVertexBuilder;

    void AddPosition(const vec3<float>&) override {}
    void AddNormal(const vec3<float>&) override {}
};

class DiscardingIndexBuilder : public RecordingIndexBuilder {
public:
    using RecordingIndexBuilder::RecordingIndexBuilder;

    // Reports success, as a false could tell the shape that its write had failed.
    bool AddTriangle(unsigned, unsigned, unsigned) override { return true; }
    bool AddIndex(unsigned) override { return true; }
};

RecordedMesh MeshOf(const APrimitive& shape, const std::vector<int>& counts) {
    return Tessellated(shape, {.counts = counts, .channels = kChannels});
}

/// Times `write(vb, ib)`, which hands over `mesh`. The builders' vectors start as copies of its
/// own, so they never have to grow.
template <class VertexBuilder, class IndexBuilder, class Write>
void TimeWriting(benchmark::State& state, const RecordedMesh& mesh, Write write) {
    if (!mesh.succeeded) return state.SkipWithError("the shape draws nothing");
    RecordedMesh target = mesh;
    VertexBuilder vb(target, kChannels);
    IndexBuilder ib(target);
    for (auto _ : state) {
        // Both builders are emptied on each pass; otherwise the meshes would pile up past the size
        // copied from `mesh`.
        vb.Clear();
        ib.Clear();
        write(vb, ib);
        // Nothing reads `target`, so this makes the compiler treat the writes as observed.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(mesh.positions));
}

template <class VertexBuilder, class IndexBuilder>
void TimeSampling(benchmark::State& state, const APrimitive& shape,
                  const std::vector<int>& counts) {
    const APrimitiveContext ctx;
    // The counts are settled before the loop, which leaves SamplePoints as the only work timed.
    const ListOfInts list = Request{.counts = counts}.CountsFor(shape);
    TimeWriting<VertexBuilder, IndexBuilder>(state, MeshOf(shape, counts), [&](auto& vb, auto& ib) {
        shape.SamplePoints(&vb, &ib, list, &ctx);
    });
}

}  // namespace

void TimeTessellation(benchmark::State& state, const APrimitive& shape,
                      const std::vector<int>& counts) {
    TimeSampling<RecordingVertexBuilder, RecordingIndexBuilder>(state, shape, counts);
}

void TimeReplay(benchmark::State& state, const APrimitive& shape, const std::vector<int>& counts) {
    const RecordedMesh mesh = MeshOf(shape, counts);
    TimeWriting<RecordingVertexBuilder, RecordingIndexBuilder>(
        state, mesh, [&](auto& vb, auto& ib) { Replay(mesh, vb, ib); });
}

void TimeDiscardedTessellation(benchmark::State& state, const APrimitive& shape,
                               const std::vector<int>& counts) {
    TimeSampling<DiscardingVertexBuilder, DiscardingIndexBuilder>(state, shape, counts);
}

}  // namespace VEK::Bench
