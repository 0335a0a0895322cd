#include "support/Goals.h"
#include "vek/mesh/VekMesh.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

struct Mesh : VekMesh<float> {
    bool SamplePoints(IVertexBufferBuilder*, IIndexBufferBuilder*, const ListOfInts&,
                      const APrimitiveContext*) const override {
        return false;
    }
};

void AddFace(benchmark::State& state) {
    const auto faces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Mesh mesh;
        for (int face = 0; face < faces; ++face) {
            const int triangle[] = {face, face + 1, face + 2};
            benchmark::DoNotOptimize(mesh.AddFace(triangle, 3));
        }
    }
    state.SetItemsProcessed(state.iterations() * faces);
}
BENCHMARK(AddFace)->Arg(10'000)->Arg(1'000'000);

const Goal kAddFaceGoal("AddFace of a million triangles against ten thousand, for one face",
                        "AddFace/1000000", Goal::kTimeAtMost, 2.0, "AddFace/10000");

}  // namespace
}  // namespace VEK::Bench
