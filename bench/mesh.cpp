/*
 * Checks that the cost of adding a face stays nearly flat as a mesh grows, by building meshes of
 * ten thousand and of a million triangles.
 */
#include <new>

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

void BuildMesh(i64 faces) {
    Mesh mesh;
    for (int face = 0; face < faces; ++face) {
        // The triangles form a strip: face 5 uses vertices 5, 6 and 7, and shares two of them with
        // face 6.
        const int triangle[] = {face, face + 1, face + 2};
        if (!mesh.AddFace(triangle, 3)) throw std::bad_alloc();
    }
}

void AddFace(benchmark::State& state) {
    for (auto _ : state) BuildMesh(state.range(0));
    // Counts faces, not meshes, which makes the two sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddFace)->Arg(10'000)->Arg(1'000'000);

const Goal kAddFaceGoal("AddFace of a million triangles against ten thousand, for one face",
                        "AddFace/1000000", Goal::kTimeAtMost, 2.0, "AddFace/10000");

}  // namespace
}  // namespace VEK::Bench
