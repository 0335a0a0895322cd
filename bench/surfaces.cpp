/*
 * Compares the sampling of four surfaces with the replay of their meshes, a sphere's cost per
 * vertex at two grid sizes, and B-spline surface evaluation with Open CASCADE's. The BENCHMARK
 * macros register the runs, and each Goal then refers to a pair of them by name. Those strings
 * must match the registered names exactly, so renaming a function, a capture or an argument means
 * changing its goal too. Both sides of a pair get the same shape or the same parameters.
 */
#include <opencascade/Geom_BSplineSurface.hxx>
#include <opencascade/TColStd_Array1OfInteger.hxx>
#include <opencascade/TColStd_Array1OfReal.hxx>
#include <opencascade/TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "support/Goals.h"
#include "support/Tessellation.h"
#include "vek/surfaces/BSplineSurface.h"
#include "vek/surfaces/BoundedPlane.h"
#include "vek/surfaces/Disk.h"
#include "vek/surfaces/Sphere.h"
#include "vek/surfaces/Torus.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

constexpr int kSide = 64;
constexpr vec3<float> kCenter(1, 2, 3);
// Already of unit length: 0.36 + 0.64 = 1.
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

// Registered as "Tessellate/Sphere". The shape is a temporary built for the call, and it lives
// until the timing function returns, so passing it on by reference is sound.
BENCHMARK_CAPTURE(Tessellate, Sphere, MakeSphere());
BENCHMARK_CAPTURE(Replay, Sphere, MakeSphere());
// Sampling may take up to 1.5 times as long as the replay, which writes the same vertices without
// computing them.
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
    // The value given to Arg, which also becomes the suffix of the benchmark's name.
    const int side = static_cast<int>(state.range());
    TimeDiscardedTessellation(state, MakeSphere(), {side, side});
}
BENCHMARK(DiscardedSphere)->Arg(kSide)->Arg(1024);
// The goal concerns one vertex, not a whole run: the larger grid has about 1024 * 1024 / (64 * 64)
// = 256 times as many, so whole runs could not come within a factor of 1.2.
const Goal kScaling("a sphere's vertex at 1024 x 1024 against 64 x 64", "DiscardedSphere/1024",
                    Goal::kTimeAtMost, 1.2, "DiscardedSphere/64");

// Against Open CASCADE: a cubic net of 20 x 20 points over open knots one apart, at the same 1,024
// random parameters, first checked to give the same point and tangents, to 1e-8.

constexpr int kNetSide = 20;
constexpr int kNetDegree = 3;
constexpr int kNetParameters = 1024;

// The second index runs fastest, so point (i, j) is at i * 20 + j; (2, 3) is at 43. TwinNet reads
// the list back by the same formula.
std::vector<vec3<double>> NetPoints() {
    std::vector<vec3<double>> points;
    for (int i = 0; i < kNetSide; ++i) {
        for (int j = 0; j < kNetSide; ++j) points.emplace_back(i, j, std::sin(i) * std::cos(j));
    }
    return points;
}

std::vector<vec2<double>> NetParameters() {
    // The fixed seed gives every call the same list, so both benchmarks evaluate at the same
    // places.
    std::mt19937 engine(11);
    // With knots one apart, 20 points of degree 3 leave 20 - 3 = 17 spans, so the parameters run
    // from 0 to 17.
    std::uniform_real_distribution<double> parameter(0, kNetSide - kNetDegree);
    std::vector<vec2<double>> uv(kNetParameters);
    for (auto& p : uv) p = {parameter(engine), parameter(engine)};
    return uv;
}

Handle(Geom_BSplineSurface) TwinNet() {
    const std::vector<vec3<double>> points = NetPoints();
    // Open CASCADE's arrays are given bounds from 1 here, hence the + 1 on both indices below.
    TColgp_Array2OfPnt poles(1, kNetSide, 1, kNetSide);
    for (int i = 0; i < kNetSide; ++i) {
        for (int j = 0; j < kNetSide; ++j) {
            const vec3<double>& p = points[i * kNetSide + j];
            poles(i + 1, j + 1) = gp_Pnt(p.x, p.y, p.z);
        }
    }
    // Distinct knots only: 20 - 3 + 1 = 18 of them, with values 0 to 17. Repeats go into the
    // multiplicities.
    constexpr int kKnots = kNetSide - kNetDegree + 1;
    TColStd_Array1OfReal knots(1, kKnots);
    TColStd_Array1OfInteger multiplicities(1, kKnots);
    for (int k = 1; k <= kKnots; ++k) {
        knots(k) = k - 1;
        // The end knots count four times and the 16 inner ones once. That makes 4 + 16 + 4 = 24,
        // the 20 + 3 + 1 that a cubic over 20 poles requires.
        multiplicities(k) = k == 1 || k == kKnots ? kNetDegree + 1 : 1;
    }
    return new Geom_BSplineSurface(poles, knots, knots, multiplicities, multiplicities, kNetDegree,
                                   kNetDegree);
}

// The limit is on the length of the difference and is absolute, not relative to the vectors' size.
bool SameVector(const vec3<double>& ours, const gp_XYZ& twin) {
    return length(ours - vec3<double>(twin.X(), twin.Y(), twin.Z())) <= 1e-8;
}

/// The point and both tangents, as `EvaluatePosition` hands them to a list.
void NetFirstDerivatives(benchmark::State& state) {
    const std::vector<vec3<double>> points = NetPoints();
    const BSplineSurface<double> surface(kNetDegree, kNetDegree, points.data(), kNetSide, kNetSide,
                                         BSplineCurve<double>::kOpen);
    const Handle(Geom_BSplineSurface) twin = TwinNet();
    const std::vector<vec2<double>> uv = NetParameters();
    ListOfPoints3D<double> tangents;
    for (const auto& p : uv) {
        gp_Pnt point;
        gp_Vec du, dv;
        twin->D1(p.x, p.y, point, du, dv);
        // Asks for first derivatives; the list then holds the u tangent at 0 and the v tangent at
        // 1.
        const vec3<double> ours = surface.EvaluatePosition(p, 1, tangents);
        if (!SameVector(ours, point.XYZ()) || !SameVector(tangents[0], du.XYZ()) ||
            !SameVector(tangents[1], dv.XYZ()))
            return state.SkipWithError("the derivatives differ from Open CASCADE's");
    }
    // The comparison above is over before timing starts, so its cost is not counted.
    for (auto _ : state) {
        for (const auto& p : uv) {
            benchmark::DoNotOptimize(surface.EvaluatePosition(p, 1, tangents));
            // The tangents come back through the list, so its data has to be marked as used as
            // well as the returned point.
            benchmark::DoNotOptimize(tangents.Data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kNetParameters);
}
BENCHMARK(NetFirstDerivatives);

void OcctNetD1(benchmark::State& state) {
    const Handle(Geom_BSplineSurface) twin = TwinNet();
    const std::vector<vec2<double>> uv = NetParameters();
    gp_Pnt point;
    gp_Vec du, dv;
    for (auto _ : state) {
        for (const auto& p : uv) {
            twin->D1(p.x, p.y, point, du, dv);
            benchmark::DoNotOptimize(point);
            benchmark::DoNotOptimize(du);
            benchmark::DoNotOptimize(dv);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNetParameters);
}
BENCHMARK(OcctNetD1);

// A limit of 1.0 allows no more time than Open CASCADE takes. Both runs count one parameter pair
// as an item.
const Goal kNetGoal("a B-spline surface's point and tangents, against Geom_BSplineSurface::D1",
                    "NetFirstDerivatives", Goal::kTimeAtMost, 1.0, "OcctNetD1");

}  // namespace
}  // namespace VEK::Bench
