#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace VEK::Objects::Testing {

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

    /// The exit status, or -1 when the process ended in another way.
    int Wait() {
        int status = 0;
        const pid_t pid = std::exchange(mPid, 0);
        const bool exited = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
        return exited ? WEXITSTATUS(status) : -1;
    }

    void Kill() {
        if (mPid > 0) kill(mPid, SIGKILL);
        Wait();
    }

private:
    pid_t mPid;
};

}  // namespace VEK::Objects::Testing
