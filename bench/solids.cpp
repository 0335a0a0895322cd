/*
 * Times the tessellation of one cylinder and one box against a replay for the same solid and
 * counts, and registers a goal for each pair that ties the two by benchmark name.
 */
#include "support/Goals.h"
#include "support/Tessellation.h"
#include "vek/solids/Box.h"
#include "vek/solids/Cylinder.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

// Both stand askew and away from the origin, so that no product or offset is trivial.
Cylinder<float> SomeCylinder() { return {{10, -20, 30}, {1, 2, 2}, 5, 2}; }
// The second to fourth triples are perpendicular to one another, as 1 * 2 + 2 * 1 - 2 * 2 = 0
// shows for the first two of them, and each has length 3, not 1.
Box<float> SomeBox() { return {{10, -20, 30}, {1, 2, 2}, {2, 1, -2}, {-2, 2, -1}, 2, 3, 4}; }

// Braces make this two elements of 64; parentheses would make 64 elements of 64.
const std::vector kCylinderCounts{64, 64};
const std::vector kBoxCounts{26, 26, 26};

void TessellateCylinder(benchmark::State& state) {
    TimeTessellation(state, SomeCylinder(), kCylinderCounts);
}
BENCHMARK(TessellateCylinder);

void ReplayCylinder(benchmark::State& state) { TimeReplay(state, SomeCylinder(), kCylinderCounts); }
BENCHMARK(ReplayCylinder);

void TessellateBox(benchmark::State& state) { TimeTessellation(state, SomeBox(), kBoxCounts); }
BENCHMARK(TessellateBox);

void ReplayBox(benchmark::State& state) { TimeReplay(state, SomeBox(), kBoxCounts); }
BENCHMARK(ReplayBox);

const Goal kGoals[] = {
    {"cylinder at 64 x 64, against replay", "TessellateCylinder", Goal::kTimeAtMost, 1.5,
     "ReplayCylinder"},
    {"box at 26 a side, against replay", "TessellateBox", Goal::kTimeAtMost, 1.5, "ReplayBox"},
};

}  // namespace
}  // namespace VEK::Bench
