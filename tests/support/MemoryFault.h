#pragma once

#include <setjmp.h>
#include <signal.h>

#include <type_traits>
#include <utility>

namespace VEK::Objects::Testing {

/// While it lives, `StaysWithin` tells whether a call reads memory that is not there, such as the
/// page after an `UnendedText`, instead of the process dying. For calls that leave nothing behind
/// when cut short, on the thread that made the trap.
class MemoryFaultTrap {
public:
    /// ThreadSanitizer holds back a fault inside a call of the C library that it watches, which
    /// then kills the process: there no memory may be left unreadable, and every call stays.
#if defined(__SANITIZE_THREAD__)
    static constexpr bool kCanTrap = false;
#else
    static constexpr bool kCanTrap = true;
#endif

    MemoryFaultTrap() {
        if (!kCanTrap) return;
        struct sigaction action = {};
        action.sa_handler = &Escape;
        action.sa_flags = SA_NODEFER;  // the handler leaves by a jump, not a return
        sigemptyset(&action.sa_mask);
        sigaction(SIGSEGV, &action, &mPrevious[0]);
        sigaction(SIGBUS, &action, &mPrevious[1]);
    }

    ~MemoryFaultTrap() {
        if (!kCanTrap) return;
        sigaction(SIGSEGV, &mPrevious[0], nullptr);
        sigaction(SIGBUS, &mPrevious[1], nullptr);
    }

    MemoryFaultTrap(const MemoryFaultTrap&) = delete;
    MemoryFaultTrap& operator=(const MemoryFaultTrap&) = delete;

    /// Runs `call`; false when it faulted.
    template <class Call>
    bool StaysWithin(Call&& call) {
        return Run(&Invoke<std::remove_reference_t<Call>>, &call);
    }

private:
    template <class Call>
    static void Invoke(void* call) {
        (*static_cast<Call*>(call))();
    }

    // Apart from the call, so that nothing of the call lives in the frame that the jump returns to.
    [[gnu::noinline]] static bool Run(void (*invoke)(void*), void* call) {
        sigjmp_buf escape;
        sigjmp_buf* const outer = std::exchange(sEscape, &escape);
        const bool within = sigsetjmp(escape, 0) == 0;
        if (within) invoke(call);
        sEscape = outer;
        return within;
    }

    static void Escape(int) { siglongjmp(*sEscape, 1); }

    static inline thread_local sigjmp_buf* sEscape = nullptr;
    struct sigaction mPrevious[2] = {};
};

}  // namespace VEK::Objects::Testing
