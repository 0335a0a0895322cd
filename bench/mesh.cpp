#include <memory_resource>
#include <new>
#include <vector>

#include "support/Goals.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/IMemoryAllocator.h"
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
        const int triangle[] = {face, face + 1, face + 2};
        if (!mesh.AddFace(triangle, 3)) throw std::bad_alloc();
    }
}

void AddFace(benchmark::State& state) {
    for (auto _ : state) BuildMesh(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddFace)->Arg(10'000)->Arg(1'000'000);

const Goal kAddFaceGoal("AddFace of a million triangles against ten thousand, for one face",
                        "AddFace/1000000", Goal::kTimeAtMost, 2.0, "AddFace/10000");

/// The default allocator while it lives. Its pages have all been touched before.
class WarmArena final : public IMemoryAllocator {
public:
    WarmArena() { ObjModel::DefaultAllocator(this); }
    ~WarmArena() { ObjModel::DefaultAllocator(mPrevious); }

    void Rewind() { mResource.release(); }

    void* Allocate(size_t size) override { return mResource.allocate(size, Alignment()); }
    void* Allocate(size_t size, const char*, int) override { return Allocate(size); }
    void Deallocate(void*) override {}
    size_t Alignment() const override { return alignof(void*); }
    void Delete() override {}
    void* Heap() const override { return nullptr; }

private:
    IMemoryAllocator* const mPrevious = ObjModel::DefaultAllocator();
    std::vector<char> mPages = std::vector<char>(96 << 20);
    std::pmr::monotonic_buffer_resource mResource{mPages.data(), mPages.size()};
};

// The default heap reuses the pages of a small mesh but takes fresh ones for a large one, so the
// ratio above includes the machine's price for a page fault. This one is of the lists alone.
void AddFaceOnWarmPages(benchmark::State& state) {
    WarmArena arena;
    for (auto _ : state) {
        BuildMesh(state.range(0));
        arena.Rewind();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AddFaceOnWarmPages)->Arg(10'000)->Arg(1'000'000);

const Goal kWarmGoal("AddFace of a million against ten thousand, without page faults",
                     "AddFaceOnWarmPages/1000000", Goal::kTimeAtMost, 2.0,
                     "AddFaceOnWarmPages/10000");

}  // namespace
}  // namespace VEK::Bench
