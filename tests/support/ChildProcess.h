#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace VEK::Objects::Testing {

/// The child's exit status, or -1 when it ended in another way.
inline int WaitForExit(pid_t child) {
    int status = 0;
    const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    return exited ? WEXITSTATUS(status) : -1;
}

/// Runs a function in a forked process, whose exit status is the function's result. Make it before
/// starting threads. The process never outlives this object.
class ChildProcess {
public:
    template <class Body>
    explicit ChildProcess(Body body) : mPid(fork()) {
        if (mPid != 0) return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        _exit(body());
    }

    ~ChildProcess() { Kill(); }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int Wait() { return WaitForExit(std::exchange(mPid, 0)); }

    void Kill() {
        if (mPid > 0) kill(mPid, SIGKILL);
        Wait();
    }

private:
    pid_t mPid;
};

/// Runs `body` and ends the process as `main` would, with a status that tells whether an
/// expectation failed.
template <class Body>
[[noreturn]] void RunAndExit(Body body) {
    body();
    std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
}

/// Checks the expectations of `body` in a child process, so that this one keeps the library as it
/// is.
template <class Body>
void InChildProcess(Body body) {
    std::fflush(nullptr);
    EXPECT_EQ(ChildProcess([&]() -> int { RunAndExit(body); }).Wait(), EXIT_SUCCESS);
}

}  // namespace VEK::Objects::Testing
