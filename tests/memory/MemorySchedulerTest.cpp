/*
 * Checks AMemoryScheduler, which keeps crawlable objects in lists by key and calls them when
 * memory has to be freed. The fixture registers three Named objects, and each adds its letter to a
 * shared log, so the log's text shows who was called and in what order.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "support/TestAllocator.h"
#include "vek/memory/AMemoryScheduler.h"

namespace VEK::Objects {
namespace {

/// Writes its name into a log when crawled, and then leaves the scheduler that it was given.
struct Named : IFreeCrawlable {
    Named(char ownName, std::string& sharedLog) : name(ownName), log(sharedLog) {}

    void FreeCrawl(float percent) override {
        EXPECT_EQ(percent, 30.0f);
        log += name;
        // Changes the list while the scheduler is walking it.
        if (leaves) leaves->Remove(1, this);
    }

    char name;
    std::string& log;
    AMemoryScheduler* leaves = nullptr;
};

class MemoryScheduler : public testing::Test {
protected:
    MemoryScheduler() {
        // The object a is added twice under key 1, and the second time must have no effect.
        for (Named* const object : {&mA, &mB, &mA, &mC}) mScheduler.Add(1, object);
        mScheduler.Add(2, &mA);
    }

    std::string Crawled(u64 key) {
        mScheduler.DeviceFreeCrawl(key, 30.0f);
        // Empties the log as well, so the next crawl starts from nothing.
        return std::exchange(mLog, {});
    }

    std::string mLog;
    Named mA{'a', mLog}, mB{'b', mLog}, mC{'c', mLog};
    AMemoryScheduler mScheduler;
};

TEST_F(MemoryScheduler, CallsEachRegistrationOnceInOrder) {
    EXPECT_EQ(Crawled(1), "abc");
    EXPECT_EQ(Crawled(3), "");
    mScheduler.Remove(1, &mA);
    // Neither this removal nor the next finds its object, and the null added after them is
    // ignored. Key 1 now holds b and c, key 2 holds a.
    mScheduler.Remove(2, &mB);
    mScheduler.Remove(3, &mB);
    mScheduler.Add(2, nullptr);
    mScheduler.FreeCrawl(30.0f);
    // The order within a key is fixed but the order of the keys is not, so either list may come
    // first.
    EXPECT_THAT(mLog, testing::AnyOf("bca", "abc"));
}

TEST_F(MemoryScheduler, ObjectThatRemovesItselfMakesNoOtherMissTheCrawl) {
    // When a leaves, b moves into its place, and a walk that simply stepped on would miss b.
    mA.leaves = mC.leaves = &mScheduler;
    EXPECT_EQ(Crawled(1), "abc");
    EXPECT_EQ(Crawled(1), "b");
}

TEST_F(MemoryScheduler, CopyOutlivesAReset) {
    mScheduler.MultipleDevicesCoexist(true);
    const AMemoryScheduler copy = mScheduler;
    mScheduler.Reset();
    EXPECT_EQ(Crawled(1), "");
    mScheduler = copy;
    EXPECT_EQ(Crawled(1), "abc");
    EXPECT_TRUE(copy.MultipleDevicesCoexist());
}

TEST_F(MemoryScheduler, AddSurvivesEveryAllocationFailure) {
    Testing::SweepAllocationFailures([&] {
        AMemoryScheduler scheduler;
        for (Named* const object : {&mA, &mB, &mC}) scheduler.Add(1, object);
        // The log outlives each run of the sweep, so the letters of the run before must go.
        mLog.clear();
        scheduler.FreeCrawl(30.0f);
        // A failed Add may lose its own object, but the others must still be crawled.
        EXPECT_THAT(mLog, testing::AnyOf("abc", "bc", "ab"));
    });
}

}  // namespace
}  // namespace VEK::Objects
