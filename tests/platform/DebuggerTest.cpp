/*
 * Checks the debugger's output, its break, and a prompt that is answered at a terminal. Breaks and
 * prompts run in child processes, because they may stop the process or need a session of its own,
 * and the exit or stop status carries the result back.
 */
#include "vek/platform/Debugger.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/ptrace.h>

#include <csignal>
#include <string>

#include "support/ChildProcess.h"
#include "vek/platform/Descriptor.h"

namespace VEK::Platform {
namespace {

using Objects::Testing::ChildProcess;

TEST(Debugger, WritesTextOfAnyLengthAsUtf8) {
    // 3,000 rounds make 9,000 units and 18,000 bytes. Each surrogate pair has to come out as one
    // sequence of four bytes, wherever a buffer may end.
    std::wstring text;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        text += {L'\u00E9', 0xD83D, 0xDE00};
        expected += "\u00E9\U0001F600";
    }
    testing::internal::CaptureStderr();
    DebuggerOutput(text.c_str());
    DebuggerOutput(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

TEST(Debugger, BreakIsHarmlessWithoutADebugger) {
    // The comma yields 0 after the call, so the child reports 0 only if the break returned.
    ChildProcess child([] { return BreakIntoDebugger(), 0; });
    EXPECT_EQ(child.Wait(), 0);
}

TEST(Debugger, BreakStopsATracedProcess) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Makes the parent the tracer. Status 1 is kept for a system that forbids this, and the
        // parent then skips the test.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(1);
        BreakIntoDebugger();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "tracing is not allowed";
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_EQ(WSTOPSIG(status), SIGTRAP);
    // A stopped child does not end by itself, so it is killed and then waited for.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

TEST(Prompt, IsIgnoredAtOnceWithoutATerminal) {
    // A new session starts without a controlling terminal, whatever terminal the tests were
    // started from.
    ChildProcess child([] { return setsid(), AskAbortRetryIgnore(L"caption", L"text"); });
    EXPECT_EQ(child.Wait(), kAnswerIgnore);
}

TEST(Prompt, IsAnsweredOnTheControllingTerminal) {
    // Case matters for "i" alone among these. An empty line and "xa" are no answers, so the next
    // line is read, and the end-of-file key, 04, counts as ignoring.
    const std::pair<std::string, PromptAnswer> cases[] = {
        {"a\n", kAnswerAbort},       {" Retry\n", kAnswerRetry},  {"i\n", kAnswerIgnore},
        {"I\n", kAnswerShiftIgnore}, {"\nxa\nr\n", kAnswerRetry}, {"\x04", kAnswerIgnore}};
    for (const auto& [typed, answer] : cases) {
        SCOPED_TRACE(typed);
        const Descriptor keyboard(posix_openpt(O_RDWR | O_NOCTTY));
        ASSERT_EQ(unlockpt(keyboard.Number()), 0);
        const char* const device = ptsname(keyboard.Number());
        // Keeps the terminal's side open in the test, since reading the keyboard's side fails once
        // nobody holds the other. O_NOCTTY keeps the terminal from becoming the test's own.
        const Descriptor keptOpen(open(device, O_RDWR | O_NOCTTY));
        ChildProcess child([device] {
            setsid();
            // Opened without O_NOCTTY by the leader of a new session, the device becomes its
            // controlling terminal.
            const Descriptor terminal(open(device, O_RDWR));
            return AskAbortRetryIgnore(L"Caption", L"caf\u00E9");
        });
        std::string shown;
        // Reads up to the question mark, so that the answer is typed only after the question has
        // been asked.
        for (char c = 0; c != '?' && read(keyboard.Number(), &c, 1) == 1;) shown += c;
        // The terminal turns each newline that is written into "\r\n".
        EXPECT_THAT(shown, testing::HasSubstr("Caption\r\ncaf\u00E9"));
        ASSERT_EQ(write(keyboard.Number(), typed.data(), typed.size()), std::ssize(typed));
        EXPECT_EQ(child.Wait(), answer);
    }
}

}  // namespace
}  // namespace VEK::Platform
