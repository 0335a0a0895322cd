/*
 * Checks that the scene interfaces and the traversal iterators keep their lifetime and storage
 * rules. Lifetimes are observed from outside: a TestAllocator in scope counts the blocks taken and
 * still live, so a leak shows as a count above zero. Storage of the singleton iterator is judged
 * by address, comparing a new object with the block its pool is expected to hand out next. The
 * synchronized iterator is driven through matched SetToTraversal and ClearFromTraversal calls
 * around Delete, first on one thread and then on several.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <barrier>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/TestAllocator.h"
#include "vek/memory/IFixedBlockAllocator.h"
#include "vek/memory/New.h"
#include "vek/strings/Intern.h"
#include "vek/traversal/ASynchronizedWorldIterator.h"
#include "vek/traversal/EmptyIterator.h"
#include "vek/traversal/ISpatialNode.h"
#include "vek/traversal/IWorld.h"
#include "vek/traversal/SingletonIterator.h"

namespace VEK::Objects {
namespace {

using Testing::TestAllocator;

struct MockNode : ISpatialNode {
    MOCK_METHOD(IWorldIterator*, GetIterator, (int), (override));
    bool GetBoundingBox(SBox3&) const override { return false; }
    bool HasChildren() const override { return false; }
    bool IsVisible() const override { return true; }
};

struct MockWorld : IWorld {
    MOCK_METHOD(IWorldIterator*, GetIterator, (int), (override));
    bool AddNode(ISpatialNode*) override { return false; }
    bool RemoveNode(ISpatialNode*) override { return false; }
    void UpdateNode(ISpatialNode*) override {}
    bool Contains(const ISpatialNode*) const override { return false; }
    int NodeCount() const override { return 0; }
    void Clear() override {}
    bool GetBoundingBox(SBox3&) const override { return false; }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    bool IsDirty() const override { return false; }
    void IsDirty(bool) override {}
    bool IsVisible() const override { return true; }
    void IsVisible(bool) override {}
    void Optimize() override {}
};

TEST(Scene, WorldIsCountedAndANodeIsNot) {
    MockWorld world;
    MockNode node;
    EXPECT_EQ(world.ClassName(), Intern(L"IWorld"));
    // The cast picks out the ARefCounted base subobject, whose address may differ from that of the
    // whole mock.
    EXPECT_EQ(world.GetInterface(Intern(L"ARefCounted")), static_cast<ARefCounted*>(&world));
    EXPECT_EQ(world.CurObjectCount(), 1);
    EXPECT_EQ(node.ClassName(), Intern(L"ISpatialNode"));
    EXPECT_EQ(node.GetInterface(Intern(L"ISpatialNode")), static_cast<ISpatialNode*>(&node));
    EXPECT_EQ(node.GetInterface(Intern(L"ARefCounted")), nullptr);
}

TEST(Scene, IteratorWithoutAKindIsOfKindThree) {
    MockWorld world;
    MockNode node;
    EmptyIterator nothing;
    EXPECT_CALL(world, GetIterator(3)).WillOnce(testing::Return(&nothing));
    EXPECT_CALL(node, GetIterator(3)).WillOnce(testing::Return(&nothing));
    // The mocked GetIterator(int) hides the inherited overload without arguments, so the call has
    // to go through the interface type.
    EXPECT_EQ(static_cast<IWorld&>(world).GetIterator(), &nothing);
    EXPECT_EQ(static_cast<ISpatialNode&>(node).GetIterator(), &nothing);
}

TEST(EmptyIterator, YieldsNothingAndDeletesItself) {
    // Declared before the iterator so that its allocation is counted.
    const TestAllocator allocator;
    IWorldIterator* const iterator = new EmptyIterator;
    EXPECT_EQ(allocator.LiveBlocks(), 1);
    iterator->MoveFirst({1, 2, 3});
    EXPECT_EQ(iterator->MoveNext(), nullptr);
    iterator->Delete();
    EXPECT_EQ(allocator.LiveBlocks(), 0);
}

// Looks the allocator up on each call, so no reference is kept across an ObjModel::Release. The
// address checks hold only if these arguments reach the same pool that SingletonIterator's
// operator new uses.
IFixedBlockAllocator& SingletonBlocks() {
    return *ObjModel::ConcurrentFixedBlockAllocatorCreator()->CreateFixedBlockAllocator(
        nullptr, sizeof(SingletonIterator), 64, 0);
}

/// The block that the next plain iterator will get.
void* NextSingletonBlock() {
    // Relies on the pool reusing the last freed block first. The prediction holds only until
    // something else allocates from that pool.
    void* const block = SingletonBlocks().Allocate();
    SingletonBlocks().Deallocate(block);
    return block;
}

// The base is fully built before the throw, so the language destroys it and calls the operator
// delete that matches the form of new used.
struct Unconstructible : SingletonIterator {
    Unconstructible() : SingletonIterator(nullptr) { throw std::runtime_error("refused"); }
};

// The four doubles make the object bigger than sizeof(SingletonIterator), so a block of the fixed
// size could not hold it.
template <class Base>
struct Larger : Base {
    using Base::Base;
    double more[4] = {};
};

TEST(SingletonIterator, YieldsItsNodeOnceForEachStart) {
    MockNode node;
    SingletonIterator iterator(&node);
    for (int start = 0; start < 2; ++start) {
        // A copy takes over the current position but advances on its own: before the original
        // moves, the copy yields the node; afterwards it yields null.
        EXPECT_EQ(SingletonIterator(iterator).MoveNext(), &node);
        EXPECT_EQ(iterator.MoveNext(), &node);
        EXPECT_EQ(SingletonIterator(iterator).MoveNext(), nullptr);
        EXPECT_EQ(iterator.MoveNext(), nullptr);
        EXPECT_EQ(iterator.MoveNext(), nullptr);
        iterator.MoveFirst({1, 2, 3});
    }
}

TEST(SingletonIterator, OwnSizeUsesFixedBlocksAlsoAfterARestart) {
    for (int start = 0; start < 2; ++start) {
        void* const block = NextSingletonBlock();
        IWorldIterator* const iterator = new SingletonIterator(nullptr);
        EXPECT_EQ(iterator, block);
        iterator->Delete();
        // The throwing constructor must give its block back through the matching placement delete;
        // otherwise the next line would see a different address.
        EXPECT_THROW(new ("f", 1) Unconstructible, std::runtime_error);
        EXPECT_EQ(NextSingletonBlock(), block);
        ObjModel::Release();
        ObjModel::Initialize();
    }
}

TEST(SingletonIterator, LargerObjectsGoBackToTheProtocolThroughEitherDelete) {
    (new SingletonIterator(nullptr))->Delete();
    // The iterator made and deleted above has already used the pool, so memory it takes on first
    // use stays out of the counts below.
    void* const fixedBlock = NextSingletonBlock();
    const TestAllocator allocator;
    (new Larger<SingletonIterator>(nullptr))->Delete();
    (new ("f", 1) Larger<SingletonIterator>(nullptr))->Delete();
    EXPECT_THROW(new Larger<Unconstructible>, std::runtime_error);
    EXPECT_THROW(new ("f", 1) Larger<Unconstructible>, std::runtime_error);
    // Two objects deleted normally and two whose constructors threw make 4 allocations, each of
    // which must also have been freed.
    EXPECT_EQ(allocator.Allocations(), 4);
    EXPECT_EQ(allocator.LiveBlocks(), 0);
    EXPECT_EQ(NextSingletonBlock(), fixedBlock);
}

TEST(SingletonIterator, ThreadsRaceToTheFirstOne) {
    // Restarting the object model lets the first allocation happen inside the competing threads.
    ObjModel::Release();
    ObjModel::Initialize();
    std::vector<MockNode> nodes(8);
    std::barrier start(std::ssize(nodes));
    // Declared after the nodes and the barrier, so it is destroyed first and joins the threads
    // while both still exist.
    std::vector<std::jthread> threads;
    for (MockNode& node : nodes) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < 500; ++i) {
                IWorldIterator* const iterator = new SingletonIterator(&node);
                EXPECT_EQ(iterator->MoveNext(), &node);
                iterator->Delete();
            }
        });
    }
}

struct HeldIterator : ASynchronizedWorldIterator {
    void MoveFirst(vec3<float>) override {}
    ISpatialNode* MoveNext() override { return nullptr; }
};

class SynchronizedIterator : public testing::Test {
protected:
    int Alive() const { return mAllocator.LiveBlocks(); }

    // Each test gets a fresh fixture, so the count starts anew and covers the whole test body.
    TestAllocator mAllocator;
};

TEST_F(SynchronizedIterator, OutlivesItsOwnerWhileTraversalsHoldIt) {
    IWorldIterator* const iterator = New<HeldIterator>();
    ITraversalSyncObject* const sync = iterator->SyncObject();
    EXPECT_FALSE(iterator->IsNextDeferred());
    sync->SetToTraversal();
    sync->SetToTraversal();
    // Delete gives up only the owner's hold. The two traversal holds remain, so the iterator is
    // still valid and reports deferred; after one clear a single hold is left and it no longer
    // does.
    iterator->Delete();
    EXPECT_TRUE(iterator->IsNextDeferred());
    sync->ClearFromTraversal();
    EXPECT_FALSE(iterator->IsNextDeferred());
    EXPECT_EQ(Alive(), 1);
    sync->ClearFromTraversal();
    EXPECT_EQ(Alive(), 0);
}

TEST_F(SynchronizedIterator, EveryChildHoldsItsParent) {
    HeldIterator* const parent = New<HeldIterator>();
    HeldIterator* const child = New<HeldIterator>();
    child->ParentSync(parent);
    parent->Delete();
    // Setting the same parent again must not drop the old hold before taking the new one: after
    // parent->Delete() the child's hold is the only one keeping the parent alive.
    child->ParentSync(parent);
    ASSERT_EQ(Alive(), 2);

    HeldIterator* const copy = New<HeldIterator>(*child);
    HeldIterator* const assigned = New<HeldIterator>();
    child->SetToTraversal();
    *assigned = *child;
    // Assignment copies the parent link but not the traversal hold that child has at this moment.
    EXPECT_FALSE(assigned->IsNextDeferred());
    EXPECT_EQ(assigned->ParentSync(), parent);

    child->ClearFromTraversal();
    child->Delete();
    copy->Delete();
    // The child and its copy are gone; the parent survives through assigned, which makes 2 live
    // blocks.
    EXPECT_EQ(Alive(), 2);
    assigned->Delete();
    EXPECT_EQ(Alive(), 0);
}

TEST_F(SynchronizedIterator, LastOfManyThreadsDeletesItOnce) {
    for (int round = 0; round < 100; ++round) {
        HeldIterator* const iterator = New<HeldIterator>();
        std::vector<std::jthread> pipelines;
        for (int i = 0; i < 4; ++i) {
            // The hold is taken before the thread starts, so each clear has a matching set and the
            // count cannot run out early.
            iterator->SetToTraversal();
            pipelines.emplace_back([=] { iterator->ClearFromTraversal(); });
        }
        // Races with the four clears, so any of the five releases may be the last and must free
        // the block exactly once.
        iterator->Delete();
        // Clearing the vector joins the threads, so the live count is final when it is read.
        pipelines.clear();
        ASSERT_EQ(Alive(), 0);
    }
}

}  // namespace
}  // namespace VEK::Objects
