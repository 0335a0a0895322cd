#include "vek/os/Clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <thread>

namespace VEK::OS {
namespace {

TEST(Clock, PairsOfCallsAddUp) {
    EXPECT_EQ(TicksToMSec(ClockFrequency()), 1000.0f);
    i64 total = 0;
    const i64 before = ClockTicks();
    for (int i = 0; i < 2; ++i) {
        StartTime(&total);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EndTime(&total);
    }
    EXPECT_GE(TicksToMSec(total), 10);
    EXPECT_LE(total, ClockTicks() - before);
}

TEST(Clock, WritesCalendarTime) {
    const i64 time = 1'000'000'000;
    const std::string expected = std::ctime(&time);
    wchar_t text[26];
    ASSERT_EQ(wctime(text, 26, &time), 0);
    EXPECT_EQ(text, std::wstring(expected.begin(), expected.end()));
    EXPECT_EQ(wctime(text, 25, &time), EINVAL);
    for (const i64 outside : {i64{-1}, INT64_MAX}) EXPECT_EQ(wctime(text, 26, &outside), EINVAL);
    EXPECT_STREQ(text, L"");
}

}  // namespace
}  // namespace VEK::OS
