/*
 * Checks how primitives find a shared prototype by name in a cache, how long they hold it, and how
 * settings, contexts and iterators behave around them. SharedPrimitive(true) looks the name up
 * again, while SharedPrimitive(false) gives back a prototype already held. Ownership is checked
 * through RefCount and NetObjectCount, often against a count taken just before the step under
 * test. The cache and the global settings outlive a single test, so a test that changes the
 * settings puts them back.
 */
#include "vek/primitives/APrimitive.h"

#include <thread>

#include "support/MeshChecks.h"
#include "support/ProbeShapes.h"
#include "support/ScopedPrototype.h"
#include "vek/primitives/APrimitiveIterator.h"
#include "vek/primitives/IGeometry.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using Ball = ProbeSurface<float>;

TEST(APrimitive, HoldsItsPrototypeUntilARefresh) {
    const ScopedPrototype<Ball> prototype;
    Ball ball;
    EXPECT_EQ(ball.SharedPrimitive(true), nullptr) << "it has no name";

    ball.Name(prototype.Name());
    // Nothing is held yet, so even false leads to a lookup by name.
    EXPECT_EQ(ball.SharedPrimitive(false), prototype.Get());
    const int references = prototype->RefCount();

    ball.Name(Intern(L"not in the cache"));
    EXPECT_EQ(ball.SharedPrimitive(false), prototype.Get());
    // The refresh finds no such name and drops the old prototype, which accounts for the one
    // reference less.
    EXPECT_EQ(ball.SharedPrimitive(true), nullptr);
    EXPECT_EQ(prototype->RefCount(), references - 1);
}

TEST(APrimitive, CopiesShareThePrototypeAndTheFlags) {
    const ScopedPrototype<Ball> prototype;
    Ball ball;
    ball.Name(prototype.Name());
    ball.IsFixedSamplingCount(true);
    ASSERT_TRUE(ball.IsSharable());
    ball.SetSharable(false);
    const int references = prototype->RefCount();
    const int alive = APrimitive::NetObjectCount();

    Ball copy(ball), assigned;
    // Copy construction and assignment must each take a reference of their own, hence 2 more than
    // before.
    assigned = ball;
    EXPECT_EQ(prototype->RefCount(), references + 2);
    EXPECT_EQ(APrimitive::NetObjectCount(), alive + 2);
    for (Ball* other : {&copy, &assigned}) {
        EXPECT_TRUE(other->IsFixedSamplingCount());
        EXPECT_FALSE(other->IsSharable());
        EXPECT_EQ(other->SharedPrimitive(false), prototype.Get());
    }
}

TEST(APrimitive, APrototypeThatLooksItselfUpIsStillFreed) {
    // The lookup can lead a prototype back to itself. If it kept that reference, its count could
    // not fall to zero and the object would outlive the scope.
    const int alive = APrimitive::NetObjectCount();
    {
        const ScopedPrototype<Ball> prototype;
        EXPECT_TRUE(prototype->IsSharable());
    }
    EXPECT_EQ(APrimitive::NetObjectCount(), alive);
}

TEST(APrimitive, ThreadsThatRefreshOnePrimitiveLeaveOneReference) {
    const ScopedPrototype<Ball> prototype;
    const int references = prototype->RefCount();
    Ball ball;
    ball.Name(prototype.Name());
    // Two threads swap the same held pointer, where a race could lose or double a reference. The
    // block below joins both before the count is read, and one reference must be left after 10000
    // refreshes.
    const auto refresh = [&] {
        for (int i = 0; i < 5000; ++i) ball.SharedPrimitive(true);
    };
    { const std::jthread first(refresh), second(refresh); }
    EXPECT_EQ(prototype->RefCount(), references + 1);
}

TEST(APrimitive, GlobalSettingsReachOnlyNewObjects) {
    const ScopedPrototype<Ball> prototype;
    Ball oldBall;
    const APrimitiveContext oldContext;
    GlobalPrimitiveSetting::IsSharableMode(false);
    GlobalPrimitiveSetting::IsFixedSamplingCount(true);
    GlobalPrimitiveSetting::IsLeftHanded(false);
    Ball newBall;
    const APrimitiveContext newContext;
    oldBall.Name(prototype.Name());
    newBall.Name(prototype.Name());

    EXPECT_TRUE(oldBall.IsSharable() && !oldBall.IsFixedSamplingCount());
    EXPECT_TRUE(!newBall.IsSharable() && newBall.IsFixedSamplingCount());
    EXPECT_TRUE(oldContext.IsLeftHanded());
    EXPECT_FALSE(newContext.IsLeftHanded());

    // The checks above do not stop the test on failure, so this reset is still reached.
    GlobalPrimitiveSetting::IsSharableMode(true);
    GlobalPrimitiveSetting::IsFixedSamplingCount(false);
    GlobalPrimitiveSetting::IsLeftHanded(true);
}

TEST(APrimitive, TheContextsOffsetCountsOnlyWhereItOverrides) {
    const ProbeCurve<double> curve({1e7 + 0.25, 2, 3});
    const ListOfInts counts = Request{.counts = {1}}.CountsFor(curve);
    APrimitiveContext ctx;
    // Floats near 1e7 are 1 apart, so 0.25 survives only if the offset is subtracted in double
    // before narrowing. Without the override this offset goes unused and the point lands on 0, 0,
    // 0; with it, 1e7 + 0.25 less 1e7 gives 0.25.
    ctx.Offset({1e7, 0, 0});
    Recorder out;
    curve.SamplePoints(&out.vb, &out.ib, counts, nullptr);
    curve.SamplePoints(&out.vb, &out.ib, counts, &ctx);
    ctx.IsOverrideOffset(true);
    curve.SamplePoints(&out.vb, &out.ib, counts, &ctx);
    EXPECT_EQ(out.mesh.positions, (std::vector<vec3<float>>{{0, 0, 0}, {0, 0, 0}, {0.25f, 2, 3}}));
}

TEST(APrimitiveContext, ACloneHasEverySettingAndItsOwnReference) {
    const AutoPtr ball = New<Ball>();
    APrimitiveContext ctx =
        Request{
            .offset = vec3<double>(1, 2, 3), .mode = kWireGrid, .leftHanded = false, .detail = 5}
            .Context();
    ctx.ActivePrimitive(ball.Get());
    const int alive = APrimitiveContext::NetObjectCount();
    {
        const AutoPtr clone = static_cast<APrimitiveContext*>(ctx.Clone());
        EXPECT_EQ(clone->RefCount(), 1);
        EXPECT_EQ(clone->CurObjectCount(), alive + 1);
        EXPECT_EQ(clone->Offset(), vec3<double>(1, 2, 3));
        EXPECT_EQ(clone->TessellateMode(), kWireGrid);
        EXPECT_EQ(clone->GeomLOD(), 5);
        EXPECT_TRUE(clone->IsOverrideOffset() && !clone->IsLeftHanded());
        EXPECT_EQ(clone->ActivePrimitive(), ball.Get());
        // One reference each for ball, ctx and the clone.
        EXPECT_EQ(ball->RefCount(), 3);
    }
    ctx.ActivePrimitive(nullptr);
    EXPECT_EQ(ball->RefCount(), 1);
}

TEST(PrimitiveCache, DestroyingItLeavesAHeldPrototypeAlive) {
    Ball ball;
    ball.Name(Intern(L"held prototype"));
    PrimitiveCache::Instance()->Add(ball.Name(), New<Ball>());
    APrimitive* const prototype = ball.SharedPrimitive(true);
    ASSERT_NE(prototype, nullptr);

    PrimitiveCache::Destroy();
    EXPECT_EQ(PrimitiveCache::mInstance, nullptr);
    EXPECT_EQ(ball.SharedPrimitive(false), prototype);
    // With the cache gone, ball holds the last reference.
    EXPECT_EQ(prototype->RefCount(), 1);
    EXPECT_EQ(PrimitiveCache::Instance()->Count(), 0);
    EXPECT_EQ(PrimitiveCache::Instance()->Capacity(), 41);
    // This lookup in the new, empty cache fails and releases the prototype, so the pointer above
    // must not be read after it.
    EXPECT_EQ(ball.SharedPrimitive(true), nullptr);
    PrimitiveCache::Instance()->Initialize();
}

TEST(SinglePrimitiveIterator, GivesItsPrimitiveOnceForEachReset) {
    Ball ball;
    SinglePrimitiveIterator iterator(&ball);
    EXPECT_EQ(iterator.Next(), &ball);
    EXPECT_EQ(iterator.Next(), nullptr);
    // The copy takes over the position too, so a copy of a spent iterator is spent.
    EXPECT_EQ(SinglePrimitiveIterator(iterator).Next(), nullptr);
    iterator.Reset();
    EXPECT_EQ(iterator.Next(), &ball);
    EXPECT_EQ(ball.RefCount(), 0);
}

TEST(PrimitiveIdentities, OnlyGeometryAnswersAsReferenceCounted) {
    struct Geometry : IGeometry {
        int CurObjectCount() const override { return 0; }
    } geometry;
    IBufferedGeom buffered;
    EXPECT_EQ(geometry.GetInterface(Intern(L"IGeometry")), &geometry);
    EXPECT_EQ(geometry.GetInterface(Intern(L"ARefCounted")), &geometry);
    EXPECT_EQ(buffered.GetInterface(Intern(L"IBufferedGeom")), &buffered);
    EXPECT_EQ(buffered.GetInterface(Intern(L"ARefCounted")), nullptr);
}

}  // namespace
}  // namespace VEK::Objects
