/*
 * Checks that a new thread has an id unlike its creator's, and that the stack limit takes 1 but
 * neither 0 nor 2^32, keeping its value when it refuses.
 */
#include "vek/os/Thread.h"

#include <gtest/gtest.h>

#include <future>

namespace VEK::OS {
namespace {

TEST(Thread, HasAnIdOfItsOwn) {
    EXPECT_NE(std::async(std::launch::async, ThreadID).get(), ThreadID());
}

TEST(Thread, StackLimitRefusesWhatItCannotHold) {
    EXPECT_FALSE(SetThreadStackLimit(0));
    EXPECT_FALSE(SetThreadStackLimit(1ul << 32));
    EXPECT_EQ(GetThreadStackLimit(), 524'288u);
    EXPECT_TRUE(SetThreadStackLimit(1));
    EXPECT_EQ(GetThreadStackLimit(), 1u);
    // Puts back the value expected above, so that the test can be repeated in one process.
    SetThreadStackLimit(524'288);
}

}  // namespace
}  // namespace VEK::OS
