/*
 * Drives the error and warning dialogs as a user at a terminal would. Terminal runs a lambda in a
 * child process on a pseudo-terminal, while the parent types the answers and collects what
 * appears. Answers may be typed before a dialog asks, because the terminal keeps them in order.
 * Expectations inside the lambda fail in the child and reach the test only through the exit status
 * that Finish() returns.
 */
#include <gmock/gmock.h>
#include <pty.h>
#include <termios.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "support/ChildProcess.h"
#include "support/Runtime.h"
#include "support/TestAllocator.h"
#include "vek/core/ClassFactory.h"
#include "vek/core/IErrorHandler.h"
#include "vek/platform/Debugger.h"

namespace VEK::Objects {
namespace {

using testing::HasSubstr;
using testing::Not;
using namespace Testing;

// Both kinds of caption contain this text, so counting it counts dialogs.
constexpr std::string_view kCaption = "(Shift+Ignore to suppress)";

/// A child process with both dialogs switched on, whose controlling terminal the test sits at.
class Terminal {
public:
    template <class Host>
    explicit Terminal(Host host) {
        termios quietLines{};
        quietLines.c_cflag = CS8 | CREAD;
        // ICANON makes the end-of-input key work, and leaving out ECHO keeps typed keys off the
        // screen. With the output flags at zero no carriage return is put before a newline, so the
        // expected texts can use plain newlines.
        quietLines.c_lflag = ICANON;
        quietLines.c_cc[VEOF] = kEndOfInput;
        // Output still buffered at the fork would otherwise be written by the child as well.
        std::fflush(nullptr);
        mChild = forkpty(&mMaster, nullptr, &quietLines, nullptr);
        if (mChild != 0) return;
        ObjModel::ErrorDialogEnabled(true);
        ObjModel::WarningDialogEnabled(true);
        // This does not return, so the child never runs on into the test body.
        RunAndExit(host);
    }

    ~Terminal() { close(mMaster); }

    void Type(std::string_view keys) const {
        EXPECT_EQ(write(mMaster, keys.data(), keys.size()), std::ssize(keys));
    }

    void WaitFor(std::string_view text) {
        while (mScreen.find(text) == mScreen.npos && Read()) {
        }
    }

    /// Waits for the child and answers its exit status. Dialogs that nobody expected are ignored.
    int Finish() {
        // Any dialog still waiting gets end of input as its answer. The screen is read to its end
        // before the wait, since a child blocked on a full terminal would never exit.
        Type(std::string(500, kEndOfInput));
        while (Read()) {
        }
        return WaitForExit(mChild);
    }

    const std::string& Screen() const { return mScreen; }

    int Count(std::string_view text) const {
        int count = 0;
        for (size_t at = mScreen.find(text); at != mScreen.npos; at = mScreen.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

private:
    static constexpr char kEndOfInput = '\4';

    bool Read() {
        char bytes[1024];
        const ssize_t count = read(mMaster, bytes, sizeof bytes);
        if (count > 0) mScreen.append(bytes, count);
        return count > 0;
    }

    int mMaster = -1;
    pid_t mChild = -1;
    std::string mScreen;
};

TEST(Dialog, ShowsTheCaptionOfItsKindAndTheGivenFields) {
    Terminal terminal([] {
        ObjModel::ErrorLogEnabled(false);
        ObjModel::Error(L"broken", L"d", L"f", L"g", 12);
        ObjModel::Warning(L"odd", nullptr, L"f", nullptr, -3);
        ObjModel::WarningDialogEnabled(false);
        ObjModel::Warning(L"unseen");
    });
    terminal.Type("i\ni\n");
    EXPECT_EQ(terminal.Finish(), EXIT_SUCCESS);
    EXPECT_THAT(terminal.Screen(),
                HasSubstr("VEK Error (Shift+Ignore to suppress)\n"
                          "broken\nDetails: d\nFile: f\nFunction: g\nLine: 12\n"));
    // Null fields and the negative line number are left out.
    EXPECT_THAT(terminal.Screen(),
                HasSubstr("VEK Warning (Shift+Ignore to suppress)\nodd\nFile: f\n\n"));
    EXPECT_EQ(terminal.Count(kCaption), 2);
}

TEST(Dialog, WritesTheControlCharactersOfTheTextVisibly) {
    Terminal terminal([] {
        (void)ObjModel::Factory().Create(L"Widget\x1b]0;title\x07\x1b[2J\nVEK ERROR: forged line");
    });
    terminal.Type("i\n");
    EXPECT_EQ(terminal.Finish(), EXIT_SUCCESS);
    // Escape and bell appear as readable codes. The newline stays, but the text after it is
    // indented, so it cannot pass for a log line of its own.
    constexpr std::string_view kShown =
        "Widget\\x1B]0;title\\x07\\x1B[2J\n    VEK ERROR: forged line\n";
    EXPECT_THAT(terminal.Screen(),
                HasSubstr("VEK ERROR: Class does not exist in class factory :  | Details: " +
                          std::string(kShown)));
    EXPECT_THAT(terminal.Screen(), HasSubstr("VEK Error (Shift+Ignore to suppress)\n"
                                             "Class does not exist in class factory : \nDetails: " +
                                             std::string(kShown)));
    EXPECT_THAT(terminal.Screen(), Not(HasSubstr("\nVEK ERROR: forged")));
    EXPECT_EQ(terminal.Screen().find_first_of("\x1b\x07\r"), std::string::npos);
}

TEST(Dialog, IgnoreAndRetryCarryOnButAbortEndsTheProcessWithAFailure) {
    Terminal terminal([] {
        for (int i = 0; i < 3; ++i) ObjModel::Error(L"again");
        ObjModel::Error(L"survived");
    });
    // The third answer ends the child inside Error(), so the report after the loop is never made.
    terminal.Type("i\nr\na\n");
    EXPECT_EQ(terminal.Finish(), EXIT_FAILURE);
    EXPECT_EQ(terminal.Count(kCaption), 3);
    EXPECT_THAT(terminal.Screen(), Not(HasSubstr("survived")));
}

TEST(Dialog, ShiftIgnoreSuppressesThePositionOrElseTheMessage) {
    Terminal terminal([] {
        ObjModel::Error(L"by position", nullptr, L"f", nullptr, 7);
        ObjModel::Warning(L"by message", nullptr, L"f", nullptr, 0);

        ObjModel::Error(L"hidden", nullptr, L"f", nullptr, 7);
        ObjModel::Warning(L"hidden", nullptr, L"f", nullptr, 7);
        ObjModel::Error(L"by message");
        // The last two are shown: -7 is no position either, and the text "by position" was never
        // suppressed as a message.
        ObjModel::Error(L"by position", nullptr, L"f", nullptr, -7);
        ObjModel::Error(L"by position");
    });
    terminal.Type("I\nI\n");
    EXPECT_EQ(terminal.Finish(), EXIT_SUCCESS);
    EXPECT_EQ(terminal.Count("suppress)\nby position"), 3);
    EXPECT_EQ(terminal.Count("suppress)\nby message"), 1);
    EXPECT_EQ(terminal.Count(kCaption), 4);
    EXPECT_THAT(terminal.Screen(), HasSubstr("VEK ERROR: hidden"));
}

TEST(Dialog, SuppressionListGrowsAndEndsWithTheTeardown) {
    constexpr int kPositions = 201;
    Terminal terminal([] {
        for (int i = 0; i < 2 * kPositions; ++i) {
            ObjModel::Warning(L"w", nullptr, L"f", nullptr, 1 + i % kPositions);
        }
        EXPECT_EQ(Runtime::mSuppressedAssertsSize, 401);

        ObjModel::Release();
        for (int i = 0; i < 2; ++i) ObjModel::Warning(L"w", nullptr, L"f", nullptr, 1);
        EXPECT_EQ(Runtime::mSuppressedAssertsSize, 1);
    });
    for (int i = 0; i < kPositions + 1; ++i) terminal.Type("I\n");
    EXPECT_EQ(terminal.Finish(), EXIT_SUCCESS);
    EXPECT_EQ(terminal.Count(kCaption), kPositions + 1);
}

TEST(Dialog, ReportDuringADialogIsOnlyLogged) {
    Terminal terminal([] {
        // Keeps the first dialog open while the main thread reports. The thread is joined at the
        // end of the lambda, which has to wait for the answer that Finish() types.
        const std::jthread asker([] { ObjModel::Error(L"first"); });
        while (!std::atomic_ref(Runtime::mAssertActive)) std::this_thread::yield();
        ObjModel::Error(L"second");
        Platform::DebuggerOutput(L"returned");
    });
    // Typing earlier could close the first dialog before the second report is made.
    terminal.WaitFor("returned");
    EXPECT_EQ(terminal.Finish(), EXIT_SUCCESS);
    EXPECT_THAT(terminal.Screen(), HasSubstr("VEK ERROR: second"));
    EXPECT_EQ(terminal.Count(kCaption), 1);
}

TEST(Dialog, WantOfMemoryCostsOnlyThatDialog) {
    Terminal terminal([] {
        for (const Failure how : kFailures) {
            // The allocator lives for one round only, so memory is back for the last warning.
            TestAllocator allocator;
            allocator.FailAll(how);
            ObjModel::Warning(L"never composed");
        }
        ObjModel::Warning(L"shown");
    });
    EXPECT_EQ(terminal.Finish(), EXIT_SUCCESS);
    EXPECT_EQ(terminal.Count(kCaption), 1);
    EXPECT_THAT(terminal.Screen(), HasSubstr("shown"));
}

TEST(Dialog, IsShownThoughTheHandlerThrows) {
    struct Thrower : IErrorHandler {
        void Report(const KString&, const KString&, const KString&, const KString&, const wchar_t*,
                    int) override {
            throw 1;
        }
    };
    Terminal terminal([] {
        // Static because the handler stays registered after the lambda returns.
        static Thrower handler;
        ObjModel::ErrorHandler(&handler);
        ObjModel::Error(L"shown");
    });
    EXPECT_EQ(terminal.Finish(), EXIT_SUCCESS);
    EXPECT_EQ(terminal.Count(kCaption), 1);
}

TEST(Dialog, WithoutATerminalNothingIsAskedOrSuppressed) {
    InChildProcess([] {
        // A new session has no controlling terminal, so there is nobody to ask. This changes the
        // whole process, hence the child.
        ASSERT_NE(setsid(), -1);
        ObjModel::WarningDialogEnabled(true);
        ObjModel::Warning(L"unattended");
        EXPECT_EQ(Runtime::mSuppressedAssertsCount, 0);
    });
}

}  // namespace
}  // namespace VEK::Objects
