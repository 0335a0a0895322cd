/*
 * Tests when the library's runtime starts, when it is torn down and what outlives a teardown.
 * Initialize and Factory both start it, but only Initialize adds to the count that Release takes
 * from, and the teardown comes when that count returns to zero. ExpectStarted checks the parts of
 * the runtime as one group, and UseTheRuntime fills them so that a teardown has something to
 * delete. Live block and object counts then show whether anything was left. The first test looks
 * at the library as it was loaded, so the others work through WithFreshLibrary or InChildProcess.
 */
#include <gmock/gmock.h>
#include <malloc.h>

#include <string>

#include "core/Counted.h"
#include "support/ChildProcess.h"
#include "support/ErrorLog.h"
#include "support/FreshLibrary.h"
#include "support/Runtime.h"
#include "support/Sanitizers.h"
#include "support/TestAllocator.h"
#include "vek/core/ClassFactory.h"
#include "vek/core/IClone.h"
#include "vek/core/IOutOfMemoryHandler.h"
#include "vek/memory/AMemoryScheduler.h"
#include "vek/memory/DefaultFixedBlockAllocatorCreator.h"
#include "vek/memory/GeneralAllocator.h"
#include "vek/primitives/PrimitiveCache.h"
#include "vek/strings/Intern.h"
#include "vek/threads/MutexCache.h"
#include "vek/threads/NamedLock.h"
#include "vek/traversal/GridLocaleStrategy.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

// Counted lets the hundred-round test check that the factory's prototypes are gone after the
// teardowns.
struct Prototype : Counted, IClone {
    IClone* Clone() const override { return New<Prototype>(); }
};

/// Signs `trace` with its letter when it is destroyed.
template <class Base>
struct Traced : Base {
    Traced(std::string& trace, char letter) : trace(trace), letter(letter) {}
    // This body runs before the destructor of Base, so the letter marks the moment at which
    // deletion begins. The string is held by reference and must outlive the object.
    ~Traced() override { trace += letter; }

    std::string& trace;
    char letter;
};

// Declines every retry and ignores the other calls; the tests need it only as an object that the
// runtime owns and deletes.
struct Handler : IOutOfMemoryHandler {
    bool RetryOutOfMemory(EOutOfMemoryIn, int) override { return false; }
    void HandleOutOfMemory(EOutOfMemoryIn) override {}
    void HandleLowMemory(EOutOfMemoryIn) override {}
};

// Reads mFactory and mInstance directly, because ObjModel::Factory() would start the runtime and
// PrimitiveCache::Instance() can be used before a start. A check through them could bring about
// the state it is meant to observe.
void ExpectStarted(bool started) {
    EXPECT_EQ(Runtime::mFactory != nullptr, started);
    EXPECT_EQ(Runtime::mReservedMemory != nullptr, started);
    EXPECT_EQ(Runtime::mSuppressedAssertsSize, started ? 200 : 0);
    EXPECT_EQ(Runtime::GetMutexCache() != nullptr, started);
    EXPECT_EQ(PrimitiveCache::mInstance != nullptr, started);
    EXPECT_EQ(ObjModel::FixedBlockAllocatorCreator() != nullptr, started);
    EXPECT_EQ(ObjModel::ConcurrentFixedBlockAllocatorCreator() != nullptr, started);
}

/// Leaves something in each of the runtime's objects for the teardown to find.
void UseTheRuntime() {
    UString* const name = Intern(L"name");
    ObjModel::Factory().AddObject(name, New<Prototype>());
    ObjModel::OutOfMemoryHandler(New<Handler>());
    // Held until the function returns, so the lock is given back before the caller's Release.
    const Threads::NamedLock<Threads::Lock> lock(name);
    for (auto* creator : {ObjModel::FixedBlockAllocatorCreator(),
                          ObjModel::ConcurrentFixedBlockAllocatorCreator()}) {
        // Only the block is given back here. The allocator itself stays behind for the teardown,
        // which the callers check by counting live blocks or heap bytes.
        IFixedBlockAllocator* const allocator =
            creator->CreateFixedBlockAllocator(nullptr, 48, 64, 0);
        allocator->Deallocate(allocator->Allocate());
    }
}

TEST(Lifecycle, LoadedLibraryHasOnlyItsDefaults) {
    // Holds only while nothing in this process has started the runtime, so a test added here
    // should not start it outside a fresh library or a child process.
    ExpectStarted(false);
    EXPECT_EQ(ObjModel::DefaultAllocator(), nullptr);
    EXPECT_EQ(ObjModel::ReleaseCount(), 0);
    EXPECT_EQ(ObjModel::CPUMemoryLimit(), 2147483648u);
    EXPECT_EQ(ObjModel::GPUMemoryLimit(), 1073741824u);
    EXPECT_EQ(ObjModel::ReservedSystemMemorySize(), 67108864u);
    EXPECT_EQ(ObjModel::ReservedDeviceMemorySize(), 67108864u);
    EXPECT_EQ(ObjModel::MaxRetryCount(), 3);
    EXPECT_TRUE(ObjModel::FrontIsCounterClockwise());
    EXPECT_FALSE(ObjModel::ErrorDialogEnabled() || ObjModel::WarningDialogEnabled());
    // NextUID advances the sequence, so the child process takes the number and this process keeps
    // its sequence untouched.
    InChildProcess([] { EXPECT_EQ(ObjModel::NextUID(), 1); });
}

TEST(Lifecycle, TeardownComesWithTheReleaseThatBalancesTheLastInitialize) {
    struct Case {
        std::string calls;  // Initialize, Factory, Release
        int teardowns;
        bool started;
    };
    const Case cases[] = {
        {"R", 0, false},   {"IIR", 0, true},   {"IIRR", 1, false}, {"IIRRR", 1, false},
        {"IRRI", 1, true}, {"IRIR", 2, false}, {"FRRR", 0, true},  {"FIR", 1, false},
        {"IRF", 1, true},  {"FRIIR", 0, true}, {"FRIR", 1, false}, {"FRFRI", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        WithFreshLibrary([&] {
            const TestAllocator allocator;
            for (const char call : c.calls) {
                if (call == 'I') ObjModel::Initialize();
                if (call == 'F') ObjModel::Factory();
                if (call == 'R') ObjModel::Release();
            }
            EXPECT_EQ(ObjModel::ReleaseCount(), c.teardowns);
            ExpectStarted(c.started);

            // Whatever went before, the runtime is exactly what one clean start makes.
            ObjModel::Initialize();
            // Baseline for the restart below. It is taken after an extra Initialize, so the
            // runtime is up even for cases such as "IIRR" that ended without one.
            const int blocks = allocator.LiveBlocks();
            // Instance() is used here because the runtime is known to be up at this point.
            const int prototypes = PrimitiveCache::Instance()->Count();
            while (Runtime::mFactory) ObjModel::Release();
            EXPECT_EQ(allocator.LiveBlocks(), 0);
            EXPECT_TRUE(ObjModel::Initialize());
            EXPECT_EQ(allocator.LiveBlocks(), blocks);
            EXPECT_EQ(PrimitiveCache::Instance()->Count(), prototypes);
        });
    }
}

TEST(Lifecycle, StartRegistersTheGridLocaleStrategy) {
    WithFreshLibrary([] {
        EXPECT_TRUE(ObjModel::Factory().Contains(Intern(L"VEK.Objects.GridLocaleStrategy")));
        // One entry means that the start registers this class and nothing else. No Initialize is
        // needed, since the Factory call above starts the runtime by itself.
        EXPECT_EQ(ObjModel::Factory().Count(), 1);
    });
}

TEST(Lifecycle, TeardownLeavesTheSettingsTheAllocatorAndTheNames) {
    WithFreshLibrary([] {
        ObjModel::Initialize();
        const ErrorLog log;
        IErrorHandler* const handler = ObjModel::ErrorHandler();
        IMemoryAllocator* const allocator = ObjModel::DefaultAllocator();
        UString* const name = Intern(L"name");
        ObjModel::MaxRetryCount(7);
        // Before any start the default allocator is null, so without this check the comparison
        // after the restart could pass with null on both sides.
        ASSERT_NE(allocator, nullptr);

        ObjModel::Release();
        ObjModel::Initialize();
        EXPECT_EQ(ObjModel::ErrorHandler(), handler);
        EXPECT_EQ(ObjModel::DefaultAllocator(), allocator);
        EXPECT_EQ(Intern(L"name"), name);
        EXPECT_EQ(ObjModel::MaxRetryCount(), 7);
    });
}

TEST(Lifecycle, WhatTheHostInstalledIsKeptAtTheStartAndDeletedInOrder) {
    WithFreshLibrary([] {
        using Creator = Traced<DefaultFixedBlockAllocatorCreator>;
        std::string trace;
        ObjModel::FixedBlockAllocatorCreator(new Creator(trace, 'f'));
        ObjModel::ConcurrentFixedBlockAllocatorCreator(new Creator(trace, 'c'));
        ObjModel::OutOfMemoryHandler(new Traced<Handler>(trace, 'r'));
        // Replaces the handler installed just before, which is deleted at once and signs 'r'.
        ObjModel::OutOfMemoryHandler(new Traced<Handler>(trace, 'h'));
        // Installing the handler that is already in place must not delete it, or 'h' would show up
        // in the trace before the teardown.
        ObjModel::OutOfMemoryHandler(ObjModel::OutOfMemoryHandler());
        ObjModel::Initialize();
        ObjModel::Factory().AddObject(Intern(L"name"), new Traced<Prototype>(trace, 'p'));
        EXPECT_EQ(trace, "r");
        ObjModel::Release();
        // After the 'r' of the replaced handler, the teardown deletes the factory's prototype,
        // then the handler, then the two creators, the plain one before the concurrent one.
        EXPECT_EQ(trace, "rphfc");
        EXPECT_EQ(ObjModel::OutOfMemoryHandler(), nullptr);
    });
}

TEST(Lifecycle, PrimitiveThatTheHostCachedEarlyDoesNotKeepThePrototypesOut) {
    WithFreshLibrary([] {
        PrimitiveCache::Instance()->Add(Intern(L"HostShape"), nullptr);
        ObjModel::Initialize();
        // The host's own entry and the 16 prototypes of the start. A start that took a non-empty
        // cache for a filled one would leave the count at 1.
        EXPECT_EQ(PrimitiveCache::Instance()->Count(), 1 + 16);
    });
}

TEST(Lifecycle, DestructorsMayUseTheLibraryDuringTheTeardown) {
    // Its balanced pair runs while the teardown is deleting the factory's objects. It must not
    // begin a second teardown inside the first, which is why ReleaseCount is expected to be 1
    // afterwards.
    struct PairingPrototype : Prototype {
        ~PairingPrototype() override {
            ObjModel::Initialize();
            ObjModel::Release();
        }
    };
    // Factory normally starts the runtime, so this asks for a start from within the teardown. The
    // Initialize that follows must still give a complete runtime.
    struct AskingHandler : Handler {
        ~AskingHandler() override { ObjModel::Factory(); }
    };
    WithFreshLibrary([] {
        ObjModel::Initialize();
        ObjModel::Factory().AddObject(Intern(L"name"), New<PairingPrototype>());
        ObjModel::OutOfMemoryHandler(New<AskingHandler>());
        ObjModel::Release();
        EXPECT_EQ(ObjModel::ReleaseCount(), 1);
        ObjModel::Initialize();
        ExpectStarted(true);
    });
}

TEST(Lifecycle, HostAllocatorMayBeGoneWhenTheLibraryUnloads) {
    struct Cache : IFreeCrawlable {
        void FreeCrawl(float) override {}
    };
    struct DoomedAllocator : GeneralAllocator {
        using GeneralAllocator::GeneralAllocator;
        // Stands for an allocator that no longer works: any block handed back to it, by the
        // scheduler calls or while the library unloads, ends the process.
        void Deallocate(void*) override { std::abort(); }
    };
    WithFreshLibrary([] {
        HeapManager::Initialize();
        ObjModel::DefaultAllocator(New<DoomedAllocator>(nullptr));
        Cache cache;
        ObjModel::MemoryScheduler().Add(0, &cache);
        // The cache is a local, so it is taken out before it dies and the scheduler keeps no
        // pointer to it.
        ObjModel::MemoryScheduler().Remove(0, &cache);
    });
}

TEST(Lifecycle, NamedLockFromBeforeARestartLeavesLaterOnesAlone) {
    WithFreshLibrary([] {
        const TestAllocator allocator;
        UString* const name = Intern(L"name");
        ObjModel::Initialize();
        Threads::NamedLock<Threads::Lock> early(name);
        ObjModel::Release();
        ObjModel::Initialize();
        Threads::AMutex* late = nullptr;
        ASSERT_TRUE(Runtime::GetMutexCache()->AcquireMutex(name, late));
        // The lock was taken from the mutex cache of the first start. Giving it up now must not
        // release the mutex of the same name in the new cache, so the Release below still finds
        // the hold of `late` and returns true.
        early.Reset(nullptr);
        EXPECT_TRUE(Runtime::GetMutexCache()->Release(name));
        ObjModel::Release();
        EXPECT_EQ(allocator.LiveBlocks(), 0);
    });
}

TEST(Lifecycle, StartGoesOnWhicheverAllocationFailsAndSaysWhetherItHasTheLibrarysClasses) {
    WithFreshLibrary([] {
        // Fetched before the sweep, so that the allocations that fail are those of the start and
        // not of this name.
        UString* const grid = GridLocaleStrategy::InterfaceID();
        SweepAllocationFailures([&] {
            bool started = false;
            EXPECT_NO_THROW(started = ObjModel::Initialize());
            EXPECT_EQ(started, Runtime::mFactory && Runtime::mFactory->Contains(grid));
            // Called even when Initialize returned false, because a start that fell short is
            // counted too and needs its Release.
            ObjModel::Release();
        });
    });
}

TEST(Lifecycle, FactoryThatCouldNotBeMadeIsMadeLater) {
    WithFreshLibrary([] {
        TestAllocator allocator;
        allocator.FailAll();
        EXPECT_FALSE(ObjModel::Initialize());
        EXPECT_THROW(ObjModel::Factory(), std::bad_alloc);
        allocator.StopFailing();
        EXPECT_EQ(ObjModel::Factory().Count(), 1);
        // Balances the Initialize that returned false. Had that call not counted, this Release
        // would do nothing, as in the "FR" cases above, and blocks would remain.
        ObjModel::Release();
        EXPECT_EQ(allocator.LiveBlocks(), 0);
    });
}

TEST(Lifecycle, HundredRoundsLeaveNoObjectAndNoBlock) {
    WithFreshLibrary([] {
        const TestAllocator allocator;
        // Mutexes that exist before the first round are not the runtime's to delete, so the count
        // is compared with this value and not with zero.
        const int mutexes = Threads::AMutex::NetObjectCount();
        for (int round = 0; round < 100; ++round) {
            ObjModel::Initialize();
            UseTheRuntime();
            ObjModel::Release();
            ASSERT_EQ(allocator.LiveBlocks(), 0) << "round " << round;
        }
        EXPECT_EQ(ObjModel::ReleaseCount(), 100);
        EXPECT_EQ(Counted::NetObjectCount(), 0);
        EXPECT_EQ(APrimitive::NetObjectCount(), 0);
        EXPECT_EQ(Threads::AMutex::NetObjectCount(), mutexes);
    });
}

TEST(Lifecycle, HundredRoundsDoNotGrowTheProcessHeap) {
    if (VEK_SANITIZED) GTEST_SKIP() << "a sanitizer's malloc keeps no statistics";
    for (const bool fromMalloc : {false, true}) {
        InChildProcess([&] {
            const auto bytesAfterHundredRounds = [] {
                for (int round = 0; round < 100; ++round) {
                    ObjModel::Initialize();
                    UseTheRuntime();
                    ObjModel::Release();
                }
                return mallinfo2().uordblks;
            };
            HeapManager::UseCRTAllocation(fromMalloc);
            // Blocks that malloc caches count as used. One smallest block a round would be 3200.
            constexpr size_t kCacheAllowance = 2048;
            // The first hundred rounds let one-time allocations and malloc's caches settle; only
            // growth in the second hundred counts. With the allowance of 2048 bytes, a leak of 32
            // bytes a round, 3200 in all, is still caught.
            const size_t settled = bytesAfterHundredRounds();
            EXPECT_LE(bytesAfterHundredRounds(), settled + kCacheAllowance) << fromMalloc;
        });
    }
}

}  // namespace
}  // namespace VEK::Objects
