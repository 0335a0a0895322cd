// The inline matrix operations as a host's code compiles them, with the optimizer that hosts
// usually bring (-O2), against GLM's compiled alike. Each pair is first checked to give the same
// answer.

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "support/Goals.h"
#include "vek/math/Matrix.h"

namespace VEK::Bench {
namespace {

constexpr int kMatrices = 128;  // few enough to stay in the first-level cache

/// Far from singular: a heavy diagonal and small elements elsewhere.
template <class T, int N>
std::vector<SquareMatrix<T, N>> HostMatrices(unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<T> element(-1, 1);
    std::vector<SquareMatrix<T, N>> matrices(kMatrices + 1);
    for (auto& m : matrices) {
        for (int i = 0; i < N * N; ++i)
            m.elements[i] = element(engine) + (i % (N + 1) == 0 ? 5 : 0);
    }
    return matrices;
}

/// Both keep their elements in the same order: a row of ours is a column of GLM's, and the
/// products and inverses match element for element.
template <class Twin, class Ours>
Twin TwinOf(const Ours& m) {
    static_assert(sizeof(Twin) == sizeof m);
    if constexpr (sizeof m == 64) {
        return glm::make_mat4(m.elements.data());
    } else {
        return glm::make_mat3(m.elements.data());
    }
}

template <class Ours, class Twin>
bool SameElements(const Ours& ours, const Twin& twin, double tolerance) {
    const auto* const elements = glm::value_ptr(twin);
    for (int i = 0; i < static_cast<int>(ours.elements.size()); ++i) {
        if (!(std::abs(ours.elements[i] - elements[i]) <= tolerance)) return false;
    }
    return true;
}

void HostMat4Product(benchmark::State& state) {
    const auto factors = HostMatrices<float, 4>(1);
    std::vector<mat4<float>> products(kMatrices);
    for (int i = 0; i < kMatrices; ++i) {
        const glm::mat4 twin = TwinOf<glm::mat4>(factors[i]) * TwinOf<glm::mat4>(factors[i + 1]);
        if (!SameElements(factors[i] * factors[i + 1], twin, 1e-4))
            return state.SkipWithError("the product differs from GLM's");
    }
    for (auto _ : state) {
        for (int i = 0; i < kMatrices; ++i) products[i] = factors[i] * factors[i + 1];
        benchmark::DoNotOptimize(products.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrices);
}
BENCHMARK(HostMat4Product);

void HostGlmMat4Product(benchmark::State& state) {
    std::vector<glm::mat4> factors;
    for (const auto& m : HostMatrices<float, 4>(1)) factors.push_back(TwinOf<glm::mat4>(m));
    std::vector<glm::mat4> products(kMatrices);
    for (auto _ : state) {
        for (int i = 0; i < kMatrices; ++i) products[i] = factors[i] * factors[i + 1];
        benchmark::DoNotOptimize(products.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrices);
}
BENCHMARK(HostGlmMat4Product);

void HostMat3Inverse(benchmark::State& state) {
    const auto matrices = HostMatrices<double, 3>(2);
    std::vector<mat3<double>> inverses(kMatrices);
    for (int i = 0; i < kMatrices; ++i) {
        if (!SameElements(inverse(matrices[i]), glm::inverse(TwinOf<glm::dmat3>(matrices[i])),
                          1e-12))
            return state.SkipWithError("the inverse differs from GLM's");
    }
    for (auto _ : state) {
        for (int i = 0; i < kMatrices; ++i) inverses[i] = inverse(matrices[i]);
        benchmark::DoNotOptimize(inverses.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrices);
}
BENCHMARK(HostMat3Inverse);

void HostGlmMat3Inverse(benchmark::State& state) {
    std::vector<glm::dmat3> matrices;
    for (const auto& m : HostMatrices<double, 3>(2)) matrices.push_back(TwinOf<glm::dmat3>(m));
    std::vector<glm::dmat3> inverses(kMatrices);
    for (auto _ : state) {
        for (int i = 0; i < kMatrices; ++i) inverses[i] = glm::inverse(matrices[i]);
        benchmark::DoNotOptimize(inverses.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMatrices);
}
BENCHMARK(HostGlmMat3Inverse);

}  // namespace
}  // namespace VEK::Bench
