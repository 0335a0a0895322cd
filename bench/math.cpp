/*
 * Times matrix products, box building, box overlap and matrix inverses, each against a rival that
 * does the same work: a plain loop, the other box type, or GLM. The benchmarks are templates over
 * the function or type under test, so both sides of a pair run through the same loop or a matching
 * one. Their input comes from generators with fixed seeds and is prepared before the timed loop.
 * The goals then name two registered benchmarks and the largest ratio of their times.
 */
#include <glm/glm.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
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
    // The fixed seed gives the same points on each call with the same count, so VBox3 and SBox3
    // are measured on identical data.
    std::mt19937 engine(1);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    std::vector<vec3<double>> points(count);
    for (auto& point : points) point = {coordinate(engine), coordinate(engine), coordinate(engine)};
    return points;
}

// Element [row][column] is the sum of b[row][k] * a[k][column], so in row-by-column terms this is
// b times a. The result is built in a local and copied last, which lets `out` be the same matrix
// as `a` or `b`. `noinline` keeps the cost of a call in the measurement.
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
    // Each product takes two neighbouring factors, so 128 products need 129 factors; the last is
    // factors[127] with factors[128].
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
        // A new box for each pass, so that no pass starts from bounds that already hold the
        // points.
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
    // Box i spans points 2i and 2i + 1: box 3 is made from points 6 and 7.
    for (int i = 0; i < kBoxes; ++i) boxes[i].FromPoints(2, &points[2 * i]);
    for (auto _ : state) {
        int overlaps = 0;
        for (const Box& a : boxes) {
            // The pairs include both orders and each box with itself, 256 * 256 = 65,536 tests a
            // pass, which is the number reported as items.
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

// Against GLM. Both keep their elements in the same order: a row of ours is a column of GLM's,
// and the inverses match element for element. Each pair is first checked to give the same answer.

std::vector<mat4<float>> InvertibleMatrices() {
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> element(-1, 1);
    std::vector<mat4<float>> matrices(128);
    for (auto& m : matrices) {
        // The indices 0, 5, 10 and 15 are the diagonal. Its elements lie between 4 and 6, while
        // the other three in a row add up to at most 3 in magnitude. Such a diagonally dominant
        // matrix always has an inverse.
        for (int i = 0; i < 16; ++i) m.elements[i] = element(engine) + (i % 5 == 0 ? 5 : 0);
    }
    return matrices;
}

// Copies the 16 floats in storage order without transposing, which is what turns a row here into a
// column there.
glm::mat4 GlmOf(const mat4<float>& m) { return glm::make_mat4(m.elements.data()); }

template <auto kInvert, auto kGlmInvert>
void Invert(benchmark::State& state) {
    const std::vector<mat4<float>> matrices = InvertibleMatrices();
    std::vector<mat4<float>> inverses(matrices.size());
    for (const auto& m : matrices) {
        mat4<float> ours;
        const glm::mat4 twin = kGlmInvert(GlmOf(m));
        kInvert(ours, m);
        for (int i = 0; i < 16; ++i) {
            // Written as a negated `<=` so that a NaN on either side also counts as a difference;
            // a plain `>` would let it pass.
            if (!(std::abs(ours.elements[i] - glm::value_ptr(twin)[i]) <= 1e-5f))
                return state.SkipWithError("the inverse differs from GLM's");
        }
    }
    for (auto _ : state) {
        for (size_t i = 0; i < matrices.size(); ++i) kInvert(inverses[i], matrices[i]);
        benchmark::DoNotOptimize(inverses.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(matrices.size()));
}

template <auto kGlmInvert>
void GlmInvert(benchmark::State& state) {
    std::vector<glm::mat4> matrices;
    // The same fixed-seed matrices as in `Invert`, converted before the timing starts so that the
    // conversion is not counted.
    for (const auto& m : InvertibleMatrices()) matrices.push_back(GlmOf(m));
    std::vector<glm::mat4> inverses(matrices.size());
    for (auto _ : state) {
        for (size_t i = 0; i < matrices.size(); ++i) inverses[i] = kGlmInvert(matrices[i]);
        benchmark::DoNotOptimize(inverses.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(matrices.size()));
}

// `glm::inverse` is an overloaded template, from which an `auto` template parameter cannot be
// deduced. These wrappers give it one definite function for each operation.
glm::mat4 GlmInverse(const glm::mat4& m) { return glm::inverse(m); }
glm::mat4 GlmInverseTranspose(const glm::mat4& m) { return glm::inverseTranspose(m); }

// The goals below refer to these shorter names, so the two must change together.
BENCHMARK(Invert<Mat4Inverse, GlmInverse>)->Name("Mat4Inverse");
BENCHMARK(GlmInvert<GlmInverse>)->Name("GlmInverse");
BENCHMARK(Invert<Mat4InverseTranspose, GlmInverseTranspose>)->Name("Mat4InverseTranspose");
BENCHMARK(GlmInvert<GlmInverseTranspose>)->Name("GlmInverseTranspose");

const Goal kGlmGoals[] = {
    {"Mat4Inverse against glm::inverse", "Mat4Inverse", Goal::kTimeAtMost, 1.2, "GlmInverse"},
    {"Mat4InverseTranspose against glm::inverseTranspose", "Mat4InverseTranspose",
     Goal::kTimeAtMost, 1.2, "GlmInverseTranspose"},
    // The two sides of these are in host/math.cpp, compiled as a host compiles them.
    {"mat4 product in a host at -O2, against GLM's", "HostMat4Product", Goal::kTimeAtMost, 1.2,
     "HostGlmMat4Product"},
    {"inverse of a mat3<double> in a host at -O2, against GLM's", "HostMat3Inverse",
     Goal::kTimeAtMost, 1.2, "HostGlmMat3Inverse"}};

}  // namespace
}  // namespace VEK::Objects
