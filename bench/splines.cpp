/*
 * Measures spline code against references: surface tessellation against replay, large control nets
 * against small ones, and a NURBS curve against a plain de Boor evaluator. Inputs come from fixed
 * formulas and fixed seeds, so the two sides of a comparison work on the same numbers.
 * TimeEvaluations reports one item per evaluated parameter, and the goals at the end pick their
 * two benchmarks by name, arguments included.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "support/Goals.h"
#include "support/Tessellation.h"
#include "vek/curves/NurbsCurve.h"
#include "vek/surfaces/RationalBSplineSurface.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

constexpr int kDegree = 3;
constexpr int kParameters = 1 << 16;

// The same seed gives the same numbers on every call. Values lie in [low, high), so parameters
// drawn with this stay inside the domain.
std::vector<double> RandomNumbers(int count, double low, double high, unsigned seed = 1) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution distribution(low, high);
    std::vector<double> numbers(count);
    std::ranges::generate(numbers, [&] { return distribution(engine); });
    return numbers;
}

std::vector<vec3<double>> Helix(int count) {
    std::vector<vec3<double>> points;
    for (int i = 0; i < count; ++i) points.emplace_back(std::cos(i), std::sin(i), 0.1 * i);
    return points;
}

RationalBSplineSurface<double> Hills(int side) {
    std::vector<vec3<double>> points;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) points.emplace_back(i, j, std::sin(i) * std::cos(j));
    }
    // Weights from 0.5 up are all positive, so the rational denominator cannot reach zero inside
    // the domain.
    const std::vector<double> weights = RandomNumbers(side * side, 0.5, 2);
    return {
        kDegree, kDegree, points.data(), weights.data(), side, side, BSplineCurve<double>::kOpen};
}

/// Times `evaluate(i)` for every index of a list of parameters.
template <class Evaluate>
void TimeEvaluations(benchmark::State& state, Evaluate evaluate) {
    for (auto _ : state) {
        for (int i = 0; i < kParameters; ++i) benchmark::DoNotOptimize(evaluate(i));
    }
    state.SetItemsProcessed(state.iterations() * kParameters);
}

// Arguments: the side of the net, then the side of the grid.

void TessellateSurface(benchmark::State& state) {
    const int samples = state.range(1);
    TimeTessellation(state, Hills(state.range(0)), {samples, samples});
}
// The nets of 8 and 200 points a side share a grid of 512, so their ratio shows the cost of the
// net alone.
BENCHMARK(TessellateSurface)->Args({20, 128})->Args({8, 512})->Args({200, 512});

void ReplaySurface(benchmark::State& state) {
    const int samples = state.range(1);
    TimeReplay(state, Hills(state.range(0)), {samples, samples});
}
BENCHMARK(ReplaySurface)->Args({20, 128});

void SurfacePosition(benchmark::State& state) {
    const int side = state.range(0);
    const auto surface = Hills(side);
    // u and v alternate in one list. The upper bound grows with the net: 8 - 3 = 5 or 200 - 3 =
    // 197.
    const std::vector<double> uv = RandomNumbers(2 * kParameters, 0, side - kDegree);
    TimeEvaluations(state, [&](int i) { return surface.Position(uv[2 * i], uv[2 * i + 1]); });
}
BENCHMARK(SurfacePosition)->Arg(8)->Arg(200);

/// A rational curve as a textbook evaluates it: a binary search for the span, then de Boor's
/// triangle over homogeneous points.
struct TextbookCurve {
    static constexpr int kPoints = 50;
    static constexpr int kEnd = kPoints - kDegree;

    TextbookCurve() {
        // Clamped knots, 54 of them: four 0s, then 1 to 46, then four 47s, so the domain is 0 to
        // kEnd.
        for (int i = 0; i <= kPoints + kDegree; ++i) {
            knots.push_back(std::clamp(i - kDegree, 0, kEnd));
        }
        // Stores (wx, wy, wz, w). `points` and `weights` are ready here because member
        // initialisers run before the constructor's body.
        for (int i = 0; i < kPoints; ++i) homogeneous.push_back(vec4(points[i], 1.0) * weights[i]);
        // Like the library, it learns its degree only at run time.
        benchmark::DoNotOptimize(degree);
    }

    vec3<double> At(double t) {
        // For t = 2.5 the first knot above it is knots[6] = 3, so `first` is 6 - 1 - 3 = 2 and
        // points 2 to 5 take part. The search stops short of knots[50], so t = kEnd still falls in
        // the last span.
        const auto above = std::upper_bound(knots.begin() + degree, knots.begin() + kPoints, t);
        const int first = static_cast<int>(above - knots.begin()) - 1 - degree;
        for (int j = 0; j <= degree; ++j) work[j] = homogeneous[first + j];
        for (int r = 1; r <= degree; ++r) {
            // Runs downwards because work[j - 1] must still hold the previous round's point.
            for (int j = degree; j >= r; --j) {
                const double start = knots[first + j];
                const double alpha = (t - start) / (knots[first + j + 1 + degree - r] - start);
                work[j] = (1 - alpha) * work[j - 1] + alpha * work[j];
            }
        }
        return work[degree].xyz() / work[degree].w;
    }

    int degree = kDegree;
    std::vector<vec3<double>> points = Helix(kPoints);
    std::vector<double> weights = RandomNumbers(kPoints, 0.5, 2);
    std::vector<double> knots;
    std::vector<vec4<double>> homogeneous;
    // Scratch for `At`, which therefore is not const and must not run on one curve from two
    // threads.
    vec4<double> work[kDegree + 1];
};

struct LibraryCurve : NurbsCurve<double> {
    LibraryCurve(const TextbookCurve& curve, bool multiEval)
        : NurbsCurve(kDegree, curve.kPoints, curve.points.data(), std::ssize(curve.knots),
                     curve.knots.data(), true, curve.weights.data(), 1e-9) {
        SetMultiEvalMode(multiEval);
    }
};

enum Order { kAtRandom, kSwept };

std::vector<double> CurveParameters(Order order) {
    std::vector<double> parameters = RandomNumbers(kParameters, 0, TextbookCurve::kEnd);
    // Sorting changes only the order, so both orders evaluate the same parameters.
    if (order == kSwept) std::ranges::sort(parameters);
    return parameters;
}

// A sweep also speeds up the textbook's search, so each order has a reference of its own.

void TextbookDeBoor(benchmark::State& state, Order order) {
    TextbookCurve curve;
    const std::vector<double> parameters = CurveParameters(order);
    TimeEvaluations(state, [&](int i) { return curve.At(parameters[i]); });
}
BENCHMARK_CAPTURE(TextbookDeBoor, random, kAtRandom);
BENCHMARK_CAPTURE(TextbookDeBoor, swept, kSwept);

void NurbsPosition(benchmark::State& state, Order order) {
    // The temporary TextbookCurve made from {} holds the same points, knots and weights as the one
    // in TextbookDeBoor.
    const LibraryCurve curve({}, order == kSwept);
    const std::vector<double> parameters = CurveParameters(order);
    TimeEvaluations(state, [&](int i) { return curve.EvaluatePosition(parameters[i]); });
}
BENCHMARK_CAPTURE(NurbsPosition, random, kAtRandom);
BENCHMARK_CAPTURE(NurbsPosition, swept, kSwept);

void Interpolate(benchmark::State& state) {
    const int count = state.range(0);
    const std::vector<vec3<double>> points = Helix(count);
    for (auto _ : state) {
        NurbsCurve<double> curve(count, points.data(), kChordLengthKnots, nullptr, nullptr, 1e-9);
        benchmark::DoNotOptimize(&curve);
    }
    // Counting points makes the goal compare the time per point: at most 1.5 times as much at
    // 100,000 as at 1,000, which quadratic work would miss by far.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(Interpolate)->Arg(1'000)->Arg(100'000);

const Goal kGoals[] = {
    {"rational 20 x 20 surface at 128 x 128, against replay", "TessellateSurface/20/128",
     Goal::kTimeAtMost, 5, "ReplaySurface/20/128"},
    {"a vertex of a 200 x 200 net, against 8 x 8", "TessellateSurface/200/512", Goal::kTimeAtMost,
     1.5, "TessellateSurface/8/512"},
    {"Position on a 200 x 200 net, against 8 x 8", "SurfacePosition/200", Goal::kTimeAtMost, 2.5,
     "SurfacePosition/8"},
    {"NURBS curve at random parameters, against de Boor", "NurbsPosition/random", Goal::kTimeAtMost,
     1.3, "TextbookDeBoor/random"},
    {"NURBS curve swept in order, against de Boor on the same sweep", "NurbsPosition/swept",
     Goal::kTimeAtMost, 0.4, "TextbookDeBoor/swept"},
    {"interpolating a point of 100,000, against 1,000", "Interpolate/100000", Goal::kTimeAtMost,
     1.5, "Interpolate/1000"},
};

}  // namespace
}  // namespace VEK::Bench
