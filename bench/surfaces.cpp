#include "support/Goals.h"
#include "support/Tessellation.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/Disk.h"
#include "vek/surfaces/Sphere.h"
#include "vek/surfaces/Torus.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

constexpr int kSide = 64;
constexpr vec3<float> kCenter(1, 2, 3);
constexpr vec3<float> kAxis(0, 0.6f, 0.8f);

Sphere<float> MakeSphere() { return {kCenter, 2}; }
Torus<float> MakeTorus() { return {kCenter, 3, 1, kAxis}; }
Disk<float> MakeDisk() { return {kCenter, 2, kAxis}; }
BoundedPlane<float> MakePlane() { return {kCenter, {2, 0, 0}, kAxis, {}}; }

void Tessellate(benchmark::State& state, const APrimitive& shape) {
    TimeTessellation(state, shape, {kSide, kSide});
}
void Replay(benchmark::State& state, const APrimitive& shape) {
    TimeReplay(state, shape, {kSide, kSide});
}

BENCHMARK_CAPTURE(Tessellate, Sphere, MakeSphere());
BENCHMARK_CAPTURE(Replay, Sphere, MakeSphere());
const Goal kSphere("sphere at 64 x 64 against replay", "Tessellate/Sphere", Goal::kTimeAtMost, 1.5,
                   "Replay/Sphere");

BENCHMARK_CAPTURE(Tessellate, Torus, MakeTorus());
BENCHMARK_CAPTURE(Replay, Torus, MakeTorus());
const Goal kTorus("torus at 64 x 64 against replay", "Tessellate/Torus", Goal::kTimeAtMost, 1.5,
                  "Replay/Torus");

BENCHMARK_CAPTURE(Tessellate, Disk, MakeDisk());
BENCHMARK_CAPTURE(Replay, Disk, MakeDisk());
const Goal kDisk("disk at 64 x 64 against replay", "Tessellate/Disk", Goal::kTimeAtMost, 1.5,
                 "Replay/Disk");

BENCHMARK_CAPTURE(Tessellate, BoundedPlane, MakePlane());
BENCHMARK_CAPTURE(Replay, BoundedPlane, MakePlane());
const Goal kPlane("bounded plane at 64 x 64 against replay", "Tessellate/BoundedPlane",
                  Goal::kTimeAtMost, 1.5, "Replay/BoundedPlane");

void DiscardedSphere(benchmark::State& state) {
    const int side = static_cast<int>(state.range());
    TimeDiscardedTessellation(state, MakeSphere(), {side, side});
}
BENCHMARK(DiscardedSphere)->Arg(kSide)->Arg(1024);
const Goal kScaling("a sphere's vertex at 1024 x 1024 against 64 x 64", "DiscardedSphere/1024",
                    Goal::kTimeAtMost, 1.2, "DiscardedSphere/64");

}  // namespace
}  // namespace VEK::Bench
