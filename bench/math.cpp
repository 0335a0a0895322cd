#include <random>
#include <vector>

#include "support/Goals.h"
#include "vek/math/Matrix.h"
#include "vek/math/SBox3.h"
#include "vek/math/VBox3.h"

namespace VEK::Objects {
namespace {

using Bench::Goal;

constexpr int kCount = 1024;

std::vector<vec3<double>> RandomPoints(int count) {
    std::mt19937 engine(1);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    std::vector<vec3<double>> points(count);
    for (auto& point : points) point = {coordinate(engine), coordinate(engine), coordinate(engine)};
    return points;
}

[[gnu::noinline]] mat4<float>& TripleLoop(mat4<float>& out, const mat4<float>& a,
                                          const mat4<float>& b) {
    mat4<float> product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int k = 0; k < 4; ++k) product[row][column] += b[row][k] * a[k][column];
        }
    }
    return out = product;
}

template <auto kMultiply>
void Multiply(benchmark::State& state) {
    // Few enough to stay in the first-level cache, so that the arithmetic is what is timed.
    constexpr int kMatrices = 128;
    std::vector<mat4<float>> factors, products(kMatrices);
    for (const auto& point : RandomPoints(kMatrices + 1))
        factors.push_back(mat4<float>::Translation(vec3<float>(point)));
    for (auto _ : state) {
        for (int i = 0; i < kMatrices; ++i) kMultiply(products[i], factors[i], factors[i + 1]);
        benchmark::DoNotOptimize(products.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrices);
}
BENCHMARK(Multiply<Mat4Multiply>);
BENCHMARK(Multiply<TripleLoop>);
const Goal kMultiplyGoal("Mat4Multiply against a triple loop", "Multiply<Mat4Multiply>",
                         Goal::kTimeAtMost, 1.1, "Multiply<TripleLoop>");

template <class Box>
void IncludePoints(benchmark::State& state) {
    const auto points = RandomPoints(kCount);
    for (auto _ : state) {
        Box box;
        box.IncludePoints(kCount, points.data());
        benchmark::DoNotOptimize(box);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(IncludePoints<VBox3>);
BENCHMARK(IncludePoints<SBox3>);
const Goal kIncludeGoal("Including points in VBox3 against SBox3", "IncludePoints<VBox3>",
                        Goal::kTimeAtMost, 1.0, "IncludePoints<SBox3>");

/// Every box against every other; about three pairs in ten overlap.
template <class Box>
void Overlap(benchmark::State& state) {
    constexpr int kBoxes = 256;
    const auto points = RandomPoints(2 * kBoxes);
    std::vector<Box> boxes(kBoxes);
    for (int i = 0; i < kBoxes; ++i) boxes[i].FromPoints(2, &points[2 * i]);
    for (auto _ : state) {
        int overlaps = 0;
        for (const Box& a : boxes) {
            for (const Box& b : boxes) overlaps += a.Intersects(b);
        }
        benchmark::DoNotOptimize(overlaps);
    }
    state.SetItemsProcessed(state.iterations() * kBoxes * kBoxes);
}
BENCHMARK(Overlap<VBox3>);
BENCHMARK(Overlap<SBox3>);
const Goal kOverlapGoal("Overlap of VBox3 against SBox3", "Overlap<VBox3>", Goal::kTimeAtMost, 1.0,
                        "Overlap<SBox3>");

}  // namespace
}  // namespace VEK::Objects
