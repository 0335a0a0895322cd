/*
 * Checks elapsed ticks and wide calendar text against outside witnesses: direct tick readings
 * bracket the measured time, and `std::ctime` supplies the text that `wctime` must match.
 */
#include "vek/os/Clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace VEK::OS {
namespace {

TEST(Clock, PairsOfCallsAddUp) {
    EXPECT_EQ(TicksToMSec(ClockFrequency()), 1000.0f);
    i64 total = 0;
    const i64 before = ClockTicks();
    // Two sleeps of 5 ms reach the 10 ms expected below only if the second pair adds to `total`
    // instead of replacing it.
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
    // The text is 25 characters with its newline, and the terminator makes 26, so a size of 25
    // must fail.
    wchar_t text[26];
    ASSERT_EQ(wctime(text, 26, &time), 0);
    EXPECT_EQ(text, std::wstring(expected.begin(), expected.end()));
    EXPECT_EQ(wctime(text, 25, &time), EINVAL);
    for (const i64 outside : {i64{-1}, INT64_MAX}) EXPECT_EQ(wctime(text, 26, &outside), EINVAL);
    // A refused call empties the buffer, so the text of the earlier success does not linger.
    EXPECT_STREQ(text, L"");
}

// The zone is that of TZ at each call, however often it changes and changes back.
TEST(Clock, FollowsTheTimeZone) {
    const char* const previous = std::getenv("TZ");
    // Copied because the `setenv` calls below may invalidate what `getenv` returned.
    const std::string kept = previous ? previous : "";
    const i64 time = 1'000'000'000;
    for (const char* zone : std::initializer_list<const char*>{"UTC0", "EST5", "EST5", "UTC0",
                                                               "JST-9", nullptr, "EST5", ""}) {
        if (zone) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        wchar_t text[26];
        ASSERT_EQ(wctime(text, 26, &time), 0);
        const std::string expected = std::ctime(&time);  // which reads the zone at every call
        EXPECT_EQ(text, std::wstring(expected.begin(), expected.end())) << (zone ? zone : "unset");
    }
    if (previous) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // Brings the C library's zone back in line with the restored variable.
    tzset();
}

TEST(Clock, WritesCalendarTimeOnSeveralThreads) {
    const i64 time = 1'000'000'000;
    // `std::ctime` writes to a shared static buffer, so it is called once, before the threads
    // start.
    const std::string narrow = std::ctime(&time);
    const std::wstring expected(narrow.begin(), narrow.end());
    // Declared after `expected`, so the threads are joined before the text they refer to is
    // destroyed.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int call = 0; call < 200; ++call) {
                wchar_t text[26];
                ASSERT_EQ(wctime(text, 26, &time), 0);
                ASSERT_EQ(text, expected);
            }
        });
    }
}

}  // namespace
}  // namespace VEK::OS
