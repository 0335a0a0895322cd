// Each test runs in a child of a process that never uses the library, so that the threads are the
// first to ask for every class name, shared matrix and arrow-head style. A build with
// ThreadSanitizer sees the races that leave the results as they are.

#include <gmock/gmock.h>

#include <array>

#include "library/Exercise.h"
#include "support/FreshLibrary.h"
#include "support/Matchers.h"
#include "support/Race.h"
#include "vek/Vek.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

/// Eight threads run `work` at the same moment. Each must get what a later, undisturbed run gets.
void ExpectThreadsToAgree(auto work) {
    constexpr int kThreads = 8;
    std::array<decltype(work()), kThreads> results;
    Race(kThreads, [&](int thread) { results[thread] = work(); });
    EXPECT_THAT(results, testing::Each(work()));
}

template <class T>
class EightThreads : public testing::Test {};

TYPED_TEST_SUITE(EightThreads, Precisions);

TYPED_TEST(EightThreads, BuildTessellateAndReleaseShapesOfTheirOwn) {
    WithFreshLibrary([] {
        const Running library;
        const int prototypes = APrimitive::NetObjectCount();
        for (const auto& maker : ShapeMakers<TypeParam>()) {
            SCOPED_TRACE(maker.name);
            ExpectThreadsToAgree([&] { return MakeOrdinary(maker)->ClassName(); });
            ExpectThreadsToAgree([&] { return Exercise<TypeParam>(MakeOrdinary(maker)); });
        }
        EXPECT_EQ(APrimitive::NetObjectCount(), prototypes);
    });
}

TYPED_TEST(EightThreads, AreTheFirstToUseEachArrowHeadStyle) {
    using Vector = vec3<TypeParam>;
    WithFreshLibrary([] {
        const Running library;
        for (int style = ArrowNone; style < ArrowCustom; ++style) {
            SCOPED_TRACE(style);
            ExpectThreadsToAgree([&] {
                return Exercise<TypeParam>(
                    New<ArrowHead2D<TypeParam>>(Vector(), Vector(2, 0, 0), Vector(0, 0, 1), style));
            });
        }
    });
}

TEST(EightThreadsAtOnce, AreTheFirstToUseTheSharedMatrices) {
    WithFreshLibrary([] {
        const Running library;
        for (const auto get : {SharedMatrix::Identity, SharedMatrix::Zero}) {
            ExpectThreadsToAgree([&] {
                const AutoPtr matrix = &get();
                return std::pair(matrix.Get(), matrix->Matrix().Row(0).x);
            });
        }
        for (const auto get : {ADevMatrix::Identity, ADevMatrix::Zero}) {
            ExpectThreadsToAgree([&] { return std::pair(&get(), get().Matrix().Row(0).x); });
        }
    });
}

}  // namespace
}  // namespace VEK::Objects
