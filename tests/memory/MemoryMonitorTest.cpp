/*
 * Checks AMemoryMonitor, which counts used system and device bytes and derives a pressure, use
 * divided by limit, and DeviceMemoryPreChecker, which reserves device bytes in the monitor shared
 * through ObjModel. A stored pressure is refreshed only after use has moved far enough, so each
 * expected value depends on the calls before it. The monitor tests work on local objects, while
 * the PreChecker fixture changes global state and has to put it back.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "support/ErrorLog.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/AMemoryMonitor.h"
#include "vek/memory/DeviceMemoryPreChecker.h"

namespace VEK::Objects {
namespace {

constexpr u64 kMiB = 1024 * 1024;
constexpr u64 kGiB = 1024 * kMiB;

TEST(MemoryMonitor, SystemPressureFollowsRisesAndReductionsOfMoreThanTenMiB) {
    AMemoryMonitor monitor;
    // A change of exactly 10 MiB is not enough, so the pressure stays at 0. The next 2 MiB bring
    // the distance from the stored value to 12 MiB, and all 12 then show against the default limit
    // of 2048 MiB.
    monitor.AddToSystemMemory(10 * kMiB);
    EXPECT_EQ(monitor.SystemMemoryPressure(), 0.0f);
    monitor.AddToSystemMemory(2 * kMiB);
    EXPECT_EQ(monitor.SystemMemoryPressure(), 12.0f / 2048);
    monitor.SetSystemMemory(100 * kMiB);
    EXPECT_EQ(monitor.SystemMemoryPressure(), 100.0f / 2048);
    // Setting a lower value does not bring the system pressure down, even by 50 MiB. The reduction
    // that follows does, because the stored 100 MiB are then 51 MiB away from the 49 in use.
    monitor.SetSystemMemory(50 * kMiB);
    EXPECT_EQ(monitor.SystemMemoryPressure(), 100.0f / 2048);
    monitor.ReduceFromSystemMemory(kMiB);
    EXPECT_EQ(monitor.SystemMemoryPressure(), 49.0f / 2048);
    monitor.ReduceFromSystemMemory(10 * kMiB);
    EXPECT_EQ(monitor.SystemMemoryPressure(), 49.0f / 2048);

    // 39 MiB are in use at this point, so taking one byte more wraps the unsigned count to its
    // maximum.
    monitor.ReduceFromSystemMemory(39 * kMiB + 1);
    EXPECT_EQ(monitor.GetUsedSystemMemory(), std::numeric_limits<u64>::max());
}

TEST(MemoryMonitor, DevicePressureFollowsBothWaysAndAtOnceWhileNegligible) {
    AMemoryMonitor monitor;
    monitor.AddToDeviceMemory(kMiB);
    EXPECT_EQ(monitor.DeviceMemoryPressure(), 1.0f / 1024);
    // The 1 MiB showed at once because the pressure was still zero. From there the 10 MiB
    // threshold holds, so 11 MiB in use still read as 1.
    monitor.AddToDeviceMemory(10 * kMiB);
    EXPECT_EQ(monitor.DeviceMemoryPressure(), 1.0f / 1024);
    monitor.SetDeviceMemory(100 * kMiB);
    EXPECT_EQ(monitor.DeviceMemoryPressure(), 100.0f / 1024);
    monitor.SetDeviceMemory(50 * kMiB);
    EXPECT_EQ(monitor.DeviceMemoryPressure(), 50.0f / 1024);
    // Unlike the system count, the device count stops at zero when more is taken away than is in
    // use.
    monitor.ReduceFromDeviceMemory(kGiB);
    EXPECT_EQ(monitor.GetUsedDeviceMemory(), 0u);
    EXPECT_EQ(monitor.DeviceMemoryPressure(), 0.0f);
}

TEST(MemoryMonitor, LimitsTakeEffectAtOnceAndAreCopiedAndReset) {
    AMemoryMonitor monitor;
    monitor.AddToDeviceMemory(100);
    monitor.AddToSystemMemory(100);
    // Changing a limit recomputes the pressure although 100 bytes are far below the 10 MiB
    // threshold: 100 / 200 is 0.5, and 100 / 400 is 0.25.
    monitor.DeviceMemoryLimit(200);
    monitor.SystemMemoryLimit(400);
    AMemoryMonitor copy = monitor;

    // Zero is no limit of its own but brings the default back. The copy was made earlier and keeps
    // 200 and 400.
    monitor.DeviceMemoryLimit(0);
    monitor.SystemMemoryLimit(0);
    EXPECT_EQ(monitor.DeviceMemoryLimit(), kGiB);
    EXPECT_EQ(monitor.SystemMemoryLimit(), 2 * kGiB);
    EXPECT_EQ(copy.DeviceMemoryPressure(), 0.5f);
    EXPECT_EQ(copy.SystemMemoryPressure(), 0.25f);

    monitor = copy;
    copy.Reset();
    EXPECT_EQ(monitor.SystemMemoryLimit(), 400u);
    EXPECT_EQ(copy.GetUsedDeviceMemory(), 0u);
    EXPECT_EQ(copy.SystemMemoryPressure(), 0.0f);
    EXPECT_EQ(copy.DeviceMemoryLimit(), kGiB);
}

TEST(MemoryMonitor, ReservationWhoseSumOverflowsIsRefused) {
    AMemoryMonitor monitor;
    monitor.AddToDeviceMemory(100);
    // The sum wraps to 49, which a plain comparison with the limit would accept.
    EXPECT_FALSE(monitor.ReserveDeviceMemory(std::numeric_limits<u64>::max() - 50));
    EXPECT_EQ(monitor.GetUsedDeviceMemory(), 100u);
}

TEST(MemoryMonitor, RacingReservationsFillTheLimitExactly) {
    AMemoryMonitor monitor;
    std::atomic<int> granted = 0;
    std::vector<std::jthread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            // Each grant is 64 KiB, so 1 GiB holds 16,384 of them. A check and an addition done as
            // separate steps would let two threads both take the last one.
            while (monitor.ReserveDeviceMemory(kMiB / 16)) {
                ++granted;
                monitor.AddToSystemMemory(kMiB);
            }
        });
    }
    // Destroying the jthreads joins them, so the totals are final when they are read.
    threads.clear();
    EXPECT_EQ(granted, 16 * 1024);
    EXPECT_EQ(monitor.GetUsedDeviceMemory(), kGiB);
    EXPECT_EQ(monitor.GetUsedSystemMemory(), 16 * kGiB);
}

class PreChecker : public testing::Test {
protected:
    PreChecker() {
        // Static, so that the captureless lambda can reach it, and therefore set back for each
        // test.
        mAlarms = 0;
        ObjModel::PreCheckDeviceMemoryAvailableBeforeAllocation(true, [] { ++mAlarms; });
    }

    ~PreChecker() override {
        ObjModel::PreCheckDeviceMemoryAvailableBeforeAllocation(false, nullptr);
        ObjModel::MemoryMonitor().Reset();
    }

    static u64 Used() { return ObjModel::MemoryMonitor().GetUsedDeviceMemory(); }

    static inline int mAlarms = 0;
};

TEST_F(PreChecker, HoldsItsReservationUntilDestroyed) {
    {
        DeviceMemoryPreChecker first, second;
        EXPECT_TRUE(first.CheckDeviceMemoryAvailable(kGiB));
        // The first checker holds the whole default limit, so even one byte is refused and the
        // alarm callback runs.
        EXPECT_FALSE(second.CheckDeviceMemoryAvailable(1));
        EXPECT_EQ(mAlarms, 1);
        EXPECT_EQ(Used(), kGiB);
    }
    EXPECT_EQ(Used(), 0u);
}

TEST_F(PreChecker, ChecksAgainOnlyAfterTheAllocationHasTakenTheBytes) {
    const Testing::ErrorLog log;
    {
        DeviceMemoryPreChecker checker;
        EXPECT_TRUE(checker.CheckDeviceMemoryAvailable(10));
        // A checker with a pending reservation refuses before it looks at the limit: the count
        // stays at 10, an error is logged and no alarm is raised.
        EXPECT_FALSE(checker.CheckDeviceMemoryAvailable(20));
        EXPECT_EQ(checker.PreAddedMemorySize(), 10u);
        // Makes the checker forget the 10 bytes without giving them back, as they now belong to
        // the allocation. Its destructor then returns only the later 40.
        checker.ClearPreAddedSize();
        EXPECT_TRUE(checker.CheckDeviceMemoryAvailable(40));
    }
    EXPECT_EQ(Used(), 10u);
    EXPECT_EQ(mAlarms, 0);
    EXPECT_THAT(log.Messages(),
                testing::ElementsAre(L"Check device memory again before clear pre added size.\n"));
}

TEST_F(PreChecker, ReservesNothingWhileSwitchedOff) {
    ObjModel::PreCheckDeviceMemoryAvailableBeforeAllocation(false, nullptr);
    DeviceMemoryPreChecker checker;
    // Twice the default limit, which would be refused if the check were on.
    EXPECT_TRUE(checker.CheckDeviceMemoryAvailable(2 * kGiB));
    EXPECT_EQ(Used(), 0u);
}

}  // namespace
}  // namespace VEK::Objects
