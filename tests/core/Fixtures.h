#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "vek/core/ARefCounted.h"
#include "vek/core/NetObjectCount.h"
#include "vek/core/ObjModel.h"

namespace VEK::Objects::Testing {

/// A reference-counted class with an identity and a live count.
class Counted : public ARefCounted, public NetObjectCountImpl<Counted> {
    VEK_IDENTITY(Counted, ARefCounted)
    VEK_LIVE_COUNT()

public:
    using ARefCounted::ARefCounted;
};

inline int Counted::mNetObjectCount = 0;

/// Opens the runtime's own state to the tests.
struct Runtime : ObjModel {
    using ObjModel::GetMutexCache;
    using ObjModel::mAssertActive;
    using ObjModel::mFactory;
    using ObjModel::mReservedMemory;
    using ObjModel::mSuppressedAssertsCount;
    using ObjModel::mSuppressedAssertsSize;
};

/// Runs `body` and ends the process, with a status that tells whether an expectation failed.
template <class Body>
[[noreturn]] void RunAndExit(Body body) {
    body();
    std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
}

/// The child's exit status, or -1 when a signal ended it.
inline int WaitForExit(pid_t child) {
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Runs `body` in a child process, so that this one keeps the library as it is.
template <class Body>
void InChildProcess(Body body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) RunAndExit(body);
    EXPECT_EQ(WaitForExit(child), EXIT_SUCCESS);
}

}  // namespace VEK::Objects::Testing
