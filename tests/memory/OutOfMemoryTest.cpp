/*
 * Checks what happens between a failed heap request and std::bad_alloc. Recovery goes in numbered
 * steps with a new request after each: step 0 frees idle chunks, later steps lower the memory
 * limit and crawl the caches, and at the maximum retry count the host's handler is asked. After
 * that the emergency reserve is freed, the handler hears of the final failure and the exception is
 * thrown. TestHeap makes chosen requests fail and counts them. Handler, scheduler, monitor and
 * reserve are global, so the fixture restores them after each test.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestHeap.h"
#include "vek/core/IOutOfMemoryHandler.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/AMemoryMonitor.h"
#include "vek/memory/AMemoryScheduler.h"
#include "vek/memory/IFixedBlockAllocator.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

using testing::_;
using testing::Return;
using testing::StrictMock;

constexpr u64 kMiB = 1024 * 1024;

struct MockHandler : IOutOfMemoryHandler {
    MOCK_METHOD(bool, RetryOutOfMemory, (EOutOfMemoryIn, int), (override));
    MOCK_METHOD(void, HandleOutOfMemory, (EOutOfMemoryIn), (override));
    MOCK_METHOD(void, HandleLowMemory, (EOutOfMemoryIn), (override));
    // The handler is a member of the fixture, so deletion is counted and frees nothing.
    void Delete() override { ++deletions; }

    int deletions = 0;
};

struct MockCache : IFreeCrawlable {
    MOCK_METHOD(void, FreeCrawl, (float), (override));
};

/// For a child process, which ends without destroying the fixture's mocks.
struct CountingCache : IFreeCrawlable {
    void FreeCrawl(float) override { ++crawls; }
    int crawls = 0;
};

class OutOfMemory : public testing::Test {
protected:
    OutOfMemory() {
        ObjModel::OutOfMemoryHandler(&mHandler);
        mScheduler.Add(0, &mCache);
        // Taken last, so that Attempts() leaves out the requests made while setting up.
        mRequestsOfSetUp = mHeap.Requests();
    }

    ~OutOfMemory() override {
        // The heap must work again before Restart() allocates a new reserve, which a test may have
        // used up. The handler is withdrawn here too, while the mock still exists to receive
        // Delete().
        mHeap.StopFailing();
        ObjModel::MaxRetryCount(3);
        mScheduler.Reset();
        mMonitor.Reset();
        ObjModel::OutOfMemoryHandler(nullptr);
        Restart();
    }

    static void SetUpTestSuite() { Restart(); }

    /// Takes a new emergency reserve, and this time from the heap: the first start has only malloc.
    static void Restart() {
        ObjModel::Release();
        ObjModel::Initialize();
    }

    static void AllocateAndFree() { VEKDelete(HeapOperators::operator new(100)); }
    int Attempts() const { return mHeap.Requests() - mRequestsOfSetUp; }

    AMemoryMonitor& mMonitor = ObjModel::MemoryMonitor();
    AMemoryScheduler& mScheduler = ObjModel::MemoryScheduler();
    // A strict mock fails on a call that nobody expected, so a test without an expectation also
    // shows that the call was not made.
    StrictMock<MockHandler> mHandler;
    StrictMock<MockCache> mCache;
    Testing::TestHeap mHeap;
    int mRequestsOfSetUp = 0;
};

TEST_F(OutOfMemory, LastingFailureRunsTheWholeRecoveryAndTellsTheHandlerOnce) {
    mMonitor.AddToSystemMemory(500 * kMiB);
    const testing::InSequence inOrder;
    EXPECT_CALL(mCache, FreeCrawl(100.0f)).WillOnce([&] {
        // The first crawl runs with the limit at the 500 MiB in use plus 64. The second has no
        // such margin, which makes the pressure exactly 1.
        EXPECT_EQ(mMonitor.SystemMemoryLimit(), 564 * kMiB);
        EXPECT_FLOAT_EQ(mScheduler.AgeLimitPercent(), 1.0f / 3);
    });
    EXPECT_CALL(mCache, FreeCrawl(100.0f)).WillOnce([&] {
        EXPECT_EQ(mMonitor.SystemMemoryPressure(), 1.0f);
        EXPECT_EQ(mScheduler.AgeLimitPercent(), 0.0f);
    });
    EXPECT_CALL(mHandler, RetryOutOfMemory(kSystemMemory, 3)).WillOnce(Return(true));
    EXPECT_CALL(mHandler, HandleOutOfMemory(kSystemMemory));
    mHeap.FailAlways();
    EXPECT_THROW(AllocateAndFree(), std::bad_alloc);
    // The first request and one after each of steps 0, 1 and 2 make four. The handler's answer of
    // true at step 3 brings no fifth.
    EXPECT_EQ(Attempts(), 4);
    // The age limit returns to its normal value, but the lowered memory limit stays.
    EXPECT_EQ(mScheduler.AgeLimitPercent(), 1.0f);
    EXPECT_EQ(mMonitor.SystemMemoryLimit(), 500 * kMiB);

    // No second HandleOutOfMemory is expected: the final failure is reported once, though crawls
    // and the retry question come again.
    EXPECT_CALL(mCache, FreeCrawl).Times(2);
    EXPECT_CALL(mHandler, RetryOutOfMemory);
    EXPECT_THROW(AllocateAndFree(), std::bad_alloc);

    mHeap.StopFailing();
    EXPECT_NO_THROW(AllocateAndFree());
}

TEST_F(OutOfMemory, AllocationSucceedsOnceACrawlHasMadeRoom) {
    EXPECT_CALL(mCache, FreeCrawl).WillOnce([&] { mHeap.StopFailing(); });
    mHeap.FailAlways();
    AllocateAndFree();
    // One request fails, one fails again after step 0, and the third succeeds after the crawl.
    EXPECT_EQ(Attempts(), 3);
}

TEST_F(OutOfMemory, RecoveryTakesIdleChunksFromBothCreators) {
    for (auto* const creator : {ObjModel::FixedBlockAllocatorCreator(),
                                ObjModel::ConcurrentFixedBlockAllocatorCreator()}) {
        IFixedBlockAllocator* const blocks = creator->CreateFixedBlockAllocator(nullptr, 40, 4, 0);
        // Leaves each creator with one chunk in which no block is in use.
        blocks->Deallocate(blocks->Allocate());
    }
    const int liveBefore = mHeap.LiveBlocks();
    EXPECT_CALL(mCache, FreeCrawl);
    mHeap.FailNext(2);
    AllocateAndFree();
    // AllocateAndFree() leaves nothing behind, so the difference of 2 is one idle chunk from each
    // creator.
    EXPECT_EQ(mHeap.LiveBlocks(), liveBefore - 2);
}

TEST_F(OutOfMemory, RetryCountOfOneOrLessLeavesOnlyTheHandler) {
    EXPECT_CALL(mHandler, RetryOutOfMemory(kSystemMemory, 1)).Times(3).WillRepeatedly(Return(true));
    EXPECT_CALL(mHandler, HandleOutOfMemory(kSystemMemory));
    mHeap.FailAlways();
    // Counts of 0 and -5 act as 1: a first request, one more after step 0, then the handler. The
    // count is too low for a crawl, and the strict cache would report one.
    for (const int count : {1, 0, -5}) {
        ObjModel::MaxRetryCount(count);
        const int before = Attempts();
        EXPECT_THROW(AllocateAndFree(), std::bad_alloc);
        EXPECT_EQ(Attempts() - before, 2);
    }
}

TEST_F(OutOfMemory, FailureInsideACrawlFailsAtOnceAndRecoveryGoesOn) {
    // The crawl's request is the third; no handler is asked on its behalf.
    EXPECT_CALL(mCache, FreeCrawl).WillOnce([] {
        EXPECT_THROW(AllocateAndFree(), std::bad_alloc);
    });
    mHeap.FailNext(3);
    EXPECT_NO_THROW(AllocateAndFree());
    // Two failed requests of the outer allocation, the single one made inside the crawl, and the
    // outer one that succeeds. A nested request thus costs one attempt and starts no recovery of
    // its own.
    EXPECT_EQ(Attempts(), 4);
}

/// A host's handler that, when asked to retry, does what hosts do when memory is short: it reports,
/// or it tries a small allocation of its own. It records how deeply its calls nest.
class BusyHandler : public IOutOfMemoryHandler {
public:
    explicit BusyHandler(std::function<void()> work) : mWork(std::move(work)) {}

    bool RetryOutOfMemory(EOutOfMemoryIn where, int attempt) override {
        // Raised before the work and lowered after it, so a call that came in during the work
        // would record a depth of 2.
        const int depth = ++mDepth;
        mDeepest = std::max(mDeepest.load(), depth);
        ++mRetries;
        EXPECT_EQ(where, kSystemMemory);
        EXPECT_EQ(attempt, ObjModel::MaxRetryCount());
        mWork();
        --mDepth;
        return true;
    }
    void HandleOutOfMemory(EOutOfMemoryIn) override { ++mFinalFailures; }
    void HandleLowMemory(EOutOfMemoryIn) override {}
    void Delete() override {}

    int Retries() const { return mRetries; }
    int FinalFailures() const { return mFinalFailures; }
    int Deepest() const { return mDeepest; }

private:
    std::function<void()> mWork;
    // Atomic, because one handler may be called from several threads.
    std::atomic<int> mDepth = 0;
    std::atomic<int> mDeepest = 0;
    std::atomic<int> mRetries = 0;
    std::atomic<int> mFinalFailures = 0;
};

void ReportShortage() { ObjModel::Error(L"out of memory, dropping the preview cache"); }

void TrySmallAllocation() {
    // VEKDelete is there only for the case that the request succeeds against expectation, so that
    // no block is lost.
    EXPECT_THROW(VEKDelete(HeapOperators::operator new(64)), std::bad_alloc);
}

TEST_F(OutOfMemory, HandlerThatReportsOrAllocatesIsAskedOnceAndNeverNests) {
    const std::pair<const char*, void (*)()> kinds[] = {{"reports", ReportShortage},
                                                        {"allocates", TrySmallAllocation}};
    for (const auto& [kind, work] : kinds) {
        SCOPED_TRACE(kind);
        // Before recovery stopped at the first level, this overflowed the stack.
        Testing::InChildProcess([&, work = work] {
            CountingCache cache;
            // The strict mock gives way to a plain counter for as long as the child runs.
            mScheduler.Remove(0, &mCache);
            mScheduler.Add(0, &cache);
            BusyHandler handler(work);
            ObjModel::OutOfMemoryHandler(&handler);
            mHeap.FailAlways();
            EXPECT_THROW(AllocateAndFree(), std::bad_alloc);
            EXPECT_EQ(handler.Deepest(), 1);
            EXPECT_EQ(handler.Retries(), 1);
            EXPECT_EQ(handler.FinalFailures(), 1);
            // One crawl each for steps 1 and 2. A recovery started by the handler's own work would
            // add more.
            EXPECT_EQ(cache.crawls, 2);
            if (work == TrySmallAllocation) {
                EXPECT_EQ(Attempts(), 4 + 1);  // the handler's request gets no retries
            }
            mHeap.StopFailing();
            // The handler is a local variable, so it must be withdrawn before it goes out of
            // scope.
            ObjModel::OutOfMemoryHandler(nullptr);
        });
    }
}

TEST_F(OutOfMemory, AnotherThreadStillGetsItsOwnRecovery) {
    Testing::InChildProcess([&] {
        CountingCache cache;
        mScheduler.Remove(0, &mCache);
        mScheduler.Add(0, &cache);
        std::atomic<bool> secondStarted = false;
        std::jthread second;
        // The first thread's handler starts the second thread and stays in recovery until the
        // second has failed its first request.
        BusyHandler handler([&] {
            TrySmallAllocation();
            // The second thread's recovery calls this same handler, and by then there is no
            // further thread to start.
            if (second.joinable()) return;
            // Read before the thread starts. Otherwise its request might already be counted, and
            // the loop below would wait for one that never comes.
            const int before = mHeap.Requests();
            second = std::jthread([&] {
                secondStarted = true;
                EXPECT_THROW(AllocateAndFree(), std::bad_alloc);
            });
            while (mHeap.Requests() == before) std::this_thread::yield();
            // Gives the second thread time to get from its failed request to recovery while this
            // one is still inside.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
        ObjModel::OutOfMemoryHandler(&handler);
        mHeap.FailAlways();
        EXPECT_THROW(AllocateAndFree(), std::bad_alloc);
        second.join();
        EXPECT_TRUE(secondStarted);
        EXPECT_EQ(handler.Deepest(), 1);
        EXPECT_EQ(handler.Retries(), 2);
        EXPECT_EQ(cache.crawls, 2 * 2);
        // Each thread makes four requests of its own and one from within the handler, which gives
        // ten.
        EXPECT_EQ(Attempts(), 2 * (4 + 1));
        mHeap.StopFailing();
        ObjModel::OutOfMemoryHandler(nullptr);
    });
}

TEST_F(OutOfMemory, CallbackThatThrowsLeavesRecoveryWorking) {
    EXPECT_CALL(mCache, FreeCrawl)
        .WillOnce(testing::Throw(std::runtime_error("host")))
        .WillOnce(Return());
    mHeap.FailNext(2);
    // The host's exception passes through the allocation unchanged, in place of bad_alloc.
    EXPECT_THROW(AllocateAndFree(), std::runtime_error);
    EXPECT_EQ(mScheduler.AgeLimitPercent(), 1.0f);

    mHeap.FailNext(2);
    // A new thread shows that the interrupted recovery was released for everyone, not just for the
    // thread that threw.
    std::thread([] { EXPECT_NO_THROW(AllocateAndFree()); }).join();
}

TEST_F(OutOfMemory, ImpossibleSizeEndsInBadAlloc) {
    // The request fails by its size alone, so the mocks are taken out, as they would report the
    // calls of a full recovery.
    mScheduler.Reset();
    ObjModel::OutOfMemoryHandler(nullptr);
    // volatile keeps the compiler from seeing the constant and judging the size itself.
    const volatile size_t size = std::numeric_limits<size_t>::max();
    EXPECT_THROW(VEKDelete(HeapOperators::operator new(size)), std::bad_alloc);
}

TEST_F(OutOfMemory, ThreadsRecoverOneAtATime) {
    constexpr int kThreads = 8;
    int crawls = 0;
    // A plain int is enough only because crawls never overlap. Eight threads with two crawls each
    // must give 16.
    EXPECT_CALL(mCache, FreeCrawl).WillRepeatedly([&] { ++crawls; });
    EXPECT_CALL(mHandler, RetryOutOfMemory(_, 3)).Times(kThreads);
    // Once for all eight threads, as the final failure of system memory is not reported again.
    EXPECT_CALL(mHandler, HandleOutOfMemory);
    mHeap.FailAlways();
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([] { EXPECT_THROW(AllocateAndFree(), std::bad_alloc); });
    }
    threads.clear();
    EXPECT_EQ(crawls, 2 * kThreads);
}

TEST_F(OutOfMemory, DeviceMemoryLowersItsOwnLimitAndNeverThrows) {
    mMonitor.AddToDeviceMemory(64 * kMiB);
    EXPECT_CALL(mCache, FreeCrawl(100.0f));
    EXPECT_TRUE(ObjModel::RetryOutOfMemory(kDeviceMemory, 1));
    // The 64 MiB in use plus the margin of 64. The system limit keeps its default of 2048 MiB.
    EXPECT_EQ(mMonitor.DeviceMemoryLimit(), 128 * kMiB);
    EXPECT_EQ(mMonitor.DeviceMemoryPressure(), 0.5f);
    EXPECT_EQ(mMonitor.SystemMemoryLimit(), 2048 * kMiB);

    // Step 0 has nothing to offer for this kind of memory and says so with false. At step 3 the
    // result is the handler's own answer.
    EXPECT_FALSE(ObjModel::RetryOutOfMemory(kOtherDeviceMemory, 0));
    EXPECT_CALL(mHandler, RetryOutOfMemory(kOtherDeviceMemory, 3)).WillOnce(Return(true));
    EXPECT_TRUE(ObjModel::RetryOutOfMemory(kOtherDeviceMemory, 3));

    // Device memory comes twice because its failures, unlike those of system memory, are reported
    // every time.
    for (const EOutOfMemoryIn where : {kDeviceMemory, kOtherDeviceMemory, kDeviceMemory}) {
        EXPECT_CALL(mHandler, HandleOutOfMemory(where));
        EXPECT_NO_THROW(ObjModel::HandleOutOfMemory(where));
    }
}

TEST_F(OutOfMemory, ReserveIsFreedBeforeTheHandlerHears) {
    const int freesBefore = mHeap.Frees();
    EXPECT_CALL(mHandler, HandleOutOfMemory(kSystemMemory)).WillOnce([&] {
        // Counted inside the call, so the reserve is already back in the heap and the handler has
        // memory to work with.
        EXPECT_EQ(mHeap.Frees(), freesBefore + 1);
    });
    EXPECT_THROW(ObjModel::HandleOutOfMemory(kSystemMemory), std::bad_alloc);
}

TEST_F(OutOfMemory, HandlerIsDeletedOnlyWhenAnotherReplacesIt) {
    // Setting the same handler again must not delete it, as it would then stay installed after its
    // deletion.
    ObjModel::OutOfMemoryHandler(&mHandler);
    EXPECT_EQ(mHandler.deletions, 0);
    ObjModel::OutOfMemoryHandler(nullptr);
    EXPECT_EQ(mHandler.deletions, 1);
    EXPECT_NO_THROW(ObjModel::HandleOutOfMemory(kDeviceMemory));
}

}  // namespace
}  // namespace VEK::Objects
