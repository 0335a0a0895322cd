#include <benchmark/benchmark.h>

#include "support/Goals.h"
#include "support/Tessellation.h"
#include "vek/curves/Circle.h"
#include "vek/curves/Ellipse.h"
#include "vek/curves/LineSegment.h"
#include "vek/curves/ListOfCurves.h"

namespace VEK::Objects {
namespace {

using Bench::Goal;

constexpr int kSamples = 256;

Circle<float> TiltedCircle() { return {{1, 2, 3}, 10, {1, 2, 2}}; }
Ellipse<float> TiltedEllipse() { return {{1, 2, 3}, {1, 2, 2}, {2, 1, -2}, 10, 4}; }

template <auto MakeCurve>
void Tessellate(benchmark::State& state) {
    Bench::TimeTessellation(state, MakeCurve(), {kSamples});
}

template <auto MakeCurve>
void Replay(benchmark::State& state) {
    Bench::TimeReplay(state, MakeCurve(), {kSamples});
}

BENCHMARK(Tessellate<TiltedCircle>);
BENCHMARK(Replay<TiltedCircle>);
const Goal kCircleGoal("A circle of 256 points against replay", "Tessellate<TiltedCircle>",
                       Goal::kTimeAtMost, 2, "Replay<TiltedCircle>");

BENCHMARK(Tessellate<TiltedEllipse>);
BENCHMARK(Replay<TiltedEllipse>);
const Goal kEllipseGoal("An ellipse of 256 points against replay", "Tessellate<TiltedEllipse>",
                        Goal::kTimeAtMost, 2, "Replay<TiltedEllipse>");

/// Every member has two vertices, so the ratio for a vertex is that for a member.
void ListOfSegments(benchmark::State& state) {
    ListOfCurves<float> list;
    for (int i = 0; i < state.range(0); ++i) {
        const auto x = static_cast<float>(i);
        list.AddNew<LineSegment<float>>(vec3<float>(x, 0, 0), vec3<float>(x, 1, 2));
    }
    Bench::TimeTessellation(state, list);
}

BENCHMARK(ListOfSegments)->Arg(100)->Arg(10000);
const Goal kListGoal("A member of a list of 10,000 segments against one of 100",
                     "ListOfSegments/10000", Goal::kTimeAtMost, 1.5, "ListOfSegments/100");

}  // namespace
}  // namespace VEK::Objects
