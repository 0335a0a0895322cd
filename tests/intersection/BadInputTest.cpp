/*
 * Feeds degenerate, huge, infinite and NaN numbers to the intersection and containment tests of
 * many shapes, and requires that they neither write a NaN nor allocate memory. Each typed test
 * hands a list of numbers to TestEveryPair, which draws from it at random to build a tuple of
 * shapes and passes the ordered pairs to WritesNaN. That helper compiles in just the calls that
 * exist for the pair. The returned answers are ignored: what is judged are the distances written
 * through the reference arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "support/Matchers.h"
#include "support/TestAllocator.h"
#include "vek/intersection/IntersectionTest.h"
#include "vek/solids/Cone.h"

namespace VEK::Objects {
namespace {

/// Calls whichever tests exist for the pair, and answers whether one wrote a NaN.
template <class T, class A, class B>
bool WritesNaN(const A& a, const B& b) {
    using Catalogue = IntersectionTest<T>;
    // Zeros mark results that were not written, so a missing test or a plain miss cannot count as
    // a NaN. Each call has its own slots, which keeps a later call from overwriting an earlier
    // NaN.
    T t[6] = {};
    if constexpr (requires { a.Intersect(b); }) a.Intersect(b);
    if constexpr (requires { a.Intersect(b, t[0]); }) a.Intersect(b, t[0]);
    if constexpr (requires { a.Intersect(b, t[1], t[2]); }) a.Intersect(b, t[1], t[2]);
    if constexpr (requires { a.ContainedIn(b); }) a.ContainedIn(b);
    if constexpr (requires { Catalogue::Intersect(a, b); }) Catalogue::Intersect(a, b);
    if constexpr (requires { Catalogue::Intersect(a, b, t[3]); }) Catalogue::Intersect(a, b, t[3]);
    if constexpr (requires { Catalogue::Intersect(a, b, t[4], t[5]); })
        Catalogue::Intersect(a, b, t[4], t[5]);
    return std::ranges::any_of(t, [](T value) { return std::isnan(value); });
}

/// Builds one shape of every kind from `numbers`, over and over, and tests every pair.
template <class T>
void TestEveryPair(const std::vector<T>& numbers) {
    Testing::RandomSource<T> random;
    const auto n = [&] { return numbers[random.Integer(0, std::ssize(numbers) - 1)]; };
    const auto v = [&] { return vec3<T>{n(), n(), n()}; };

    for (int round = 0; round < 5000; ++round) {
        const XPlane<T> planes[] = {{v(), v()}, {v(), n()}};
        Cone<T> cone{v(), v(), n(), n()};
        cone.TopRadius(n());
        const auto shapes = std::tuple{Linear<T>{v(), v()},
                                       Ray<T>{v(), v()},
                                       XLine<T>{v(), v()},
                                       planes[0],
                                       XPlaneSet<T>(2, planes),
                                       Circle<T>{v(), n(), v()},
                                       CircleArc<T>{{}, {1, 0, 0}, {0, 0, 1}, n(), n(), n()},
                                       Sphere<T>{v(), n()},
                                       Torus<T>{v(), n(), n(), v()},
                                       BoundedPlane<T>{v(), v(), v(), v()},
                                       SBox3{n(), n(), n(), n(), n(), n()},
                                       Box<T>{v(), v(), v(), v(), n(), n(), n()},
                                       Cylinder<T>{v(), v(), n(), n()},
                                       cone};

        // Made after the shapes, so that the count below concerns the tests and not the building
        // of their operands.
        const Testing::TestAllocator allocator;
        const auto againstAll = [&](const auto& a) {
            if constexpr (requires { a.Intersect(n(), n()); }) a.Intersect(n(), n());
            return std::apply([&](const auto&... b) { return (WritesNaN<T>(a, b) || ...); },
                              shapes);
        };
        // Both folds run over the whole tuple, so a pair is tested in either order and a shape
        // also against itself. They stop at the first NaN.
        ASSERT_FALSE(std::apply([&](const auto&... a) { return (againstAll(a) || ...); }, shapes))
            << "round " << round;
        ASSERT_EQ(allocator.Allocations(), 0);
    }
}

template <class T>
class BadInput : public testing::Test {};
TYPED_TEST_SUITE(BadInput, Testing::Precisions);

TYPED_TEST(BadInput, DegenerateShapesGiveNoNaN) { TestEveryPair<TypeParam>({0, 0, 0, 1, -1, 2}); }

TYPED_TEST(BadInput, ExtremeNumbersGiveNoNaN) {
    using Limits = std::numeric_limits<TypeParam>;
    // The square of the root of max is about max itself, so adding two such squares overflows,
    // while the square of denorm_min underflows to zero.
    TestEveryPair<TypeParam>({0, 0, 1, -1, 1e-7, Limits::denorm_min(), std::sqrt(Limits::max()),
                              Limits::max(), Limits::lowest()});
}

TYPED_TEST(BadInput, InfinitiesAndNaNsStayOutOfTheResults) {
    using Limits = std::numeric_limits<TypeParam>;
    TestEveryPair<TypeParam>(
        {0, 0, 1, 1, -1, 2, Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()});
}

}  // namespace
}  // namespace VEK::Objects
