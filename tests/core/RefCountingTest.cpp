/*
 * Checks counted objects from three sides: explicit calls that change the count, identity queries
 * by interned name, and AutoPtr holders. Several tests compare NetObjectCount with an exact total,
 * and that number is shared by the tests, so an object left alive by one would upset the next.
 */
#include <gmock/gmock.h>

#include <thread>
#include <utility>
#include <vector>

#include "core/Counted.h"
#include "support/ErrorLog.h"
#include "support/TestAllocator.h"
#include "vek/core/AutoPtr.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace Testing;

template <class T>
class Shape : public Counted {
    VEK_IDENTITY(Shape, Counted)
};

// Declares no identity, so the name it answers with is the one inherited from Counted.
struct Anonymous : Counted {};

TEST(RefCounting, LastReleaseGivesTheBlockBackToItsAllocator) {
    const TestAllocator allocator;
    auto* const object = new Counted;
    // A new object starts at 0, not 1, so the first AddRef takes the first reference.
    EXPECT_EQ(object->RefCount(), 0);
    object->AddRef();
    object->AddRef();
    object->ReleaseRef();
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(allocator.LiveBlocks(), 1);
    object->ReleaseRef();
    EXPECT_EQ(allocator.LiveBlocks(), 0);
    EXPECT_EQ(Counted::NetObjectCount(), 0);
}

TEST(RefCounting, CountBelongsToTheObjectAndNotToItsValue) {
    Counted source(5);
    Counted copy(source);
    EXPECT_EQ(copy.RefCount(), 0);
    EXPECT_EQ(copy.CurObjectCount(), 2);
    source = copy;
    EXPECT_EQ(source.RefCount(), 5);
    EXPECT_EQ(Counted::NetObjectCount(), 2);
    // The object was built with a count of 5 that no holder will release, so it is zeroed here to
    // keep its destructor from reporting it.
    source.RefCount(0);
}

TEST(RefCounting, DestructionWithAnyCountButZeroIsReported) {
    ErrorLog log;
    { const Counted unreferenced; }
    EXPECT_THAT(log.Messages(), IsEmpty());
    { const Counted referenced(2); }
    EXPECT_THAT(log.TakeMessages(), ElementsAre(L"reference counting problem"));
    {
        Counted overReleased;
        // Going from 0 to -1 deletes nothing, which is what lets an object on the stack be
        // released here; the destructor then reports the count.
        overReleased.ReleaseRef();
        EXPECT_EQ(overReleased.RefCount(), -1);
    }
    EXPECT_THAT(log.TakeMessages(), ElementsAre(L"reference counting problem"));
}

TEST(RefCounting, ExactlyOneOfManyThreadsDeletes) {
    std::vector<AutoPtr<Counted>> objects(2000);
    for (auto& object : objects) object = New<Counted>();
    AutoPtr<Counted> contested;
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            // Each thread owns a full copy of the vector, so an object starts with up to five
            // references. All threads assign to the one `contested` without a lock, so the
            // assignment itself must release each replaced pointer exactly once.
            threads.emplace_back([&contested, held = objects]() mutable {
                for (auto& object : held) contested = std::move(object);
            });
        }
        // The copies were made when the lambdas were built, so clearing now only adds a fifth
        // contender for the last release. The threads join at the end of this block.
        objects.clear();
    }
    EXPECT_EQ(Counted::NetObjectCount(), 1);
    EXPECT_EQ(contested->RefCount(), 1);
}

TEST(Identity, NamesAreInternedWithTheirPrecision) {
    EXPECT_EQ(ARefCounted::InterfaceID(), Intern(L"ARefCounted"));
    EXPECT_EQ(Shape<float>().ClassName(), Intern(L"Shape<float>"));
    EXPECT_EQ(Shape<double>().ClassName(), Intern(L"Shape<double>"));
    EXPECT_EQ(Anonymous().ClassName(), Intern(L"Counted"));
    // The qualified call bypasses virtual dispatch and reaches the root, which has no name.
    EXPECT_EQ(Counted().IBaseInterface::ClassName(), nullptr);
}

TEST(Identity, QueryFollowsTheChainOfBases) {
    Shape<float> shape;
    IBaseInterface& object = shape;
    EXPECT_EQ(object.GetInterface(Shape<float>::InterfaceID()), &shape);
    EXPECT_EQ(object.GetInterface(Counted::InterfaceID()), static_cast<Counted*>(&shape));
    EXPECT_EQ(object.GetInterface(ARefCounted::InterfaceID()), static_cast<ARefCounted*>(&shape));
    EXPECT_EQ(object.GetInterface(Shape<double>::InterfaceID()), nullptr);
    EXPECT_EQ(object.GetInterface(nullptr), nullptr);
}

TEST(AutoPtr, EachHolderHasOneReference) {
    const AutoPtr first = New<Counted>();
    {
        AutoPtr<ARefCounted> base = first;
        AutoPtr copy = first;
        EXPECT_EQ(first->RefCount(), 3);
        const AutoPtr moved = std::move(copy);
        EXPECT_EQ(moved, first);
        EXPECT_EQ(first->RefCount(), 3);
        base = nullptr;
        EXPECT_EQ(first->RefCount(), 2);
    }
    EXPECT_EQ(first->RefCount(), 1);
}

TEST(AutoPtr, AssignmentKeepsWhatItAssignsAlive) {
    struct Link : Counted {
        AutoPtr<Link> next;
    };
    AutoPtr head = New<Link>();
    head->next = New<Link>();
    AutoPtr<Link>& alias = head;
    head = alias;
    head = std::move(alias);
    EXPECT_EQ(Counted::NetObjectCount(), 2);
    // The right side lives inside the object that `head` is about to release. The new pointer must
    // gain its reference first, or deleting the old Link would take the next one with it.
    head = head->next;
    EXPECT_EQ(Counted::NetObjectCount(), 1);
    EXPECT_EQ(head->RefCount(), 1);
}

}  // namespace
}  // namespace VEK::Objects
