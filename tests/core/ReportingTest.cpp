/*
 * Drives the report functions of ObjModel and compares the exact text they produce. Without a
 * handler a report goes to standard error with its control characters escaped; with one, standard
 * error stays empty and the handler gets the raw text. DebuggerOutputOf captures the first path,
 * while a living ErrorLog records the second. Switches and handler are shared by the whole
 * process, so a test that changes them works in a child process or undoes the change.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ErrorLog.h"
#include "support/TestAllocator.h"
#include "vek/core/ClassFactory.h"

namespace VEK::Objects {
namespace {

using testing::ElementsAre;
using namespace Testing;
using Entry = ErrorLog::Entry;

/// A class name as a file may hold it: it sets the window's title, clears the screen and begins a
/// line that reads as a report of its own.
constexpr const wchar_t* kHostileName = L"Widget\x1b]0;title\x07\x1b[2J\nVEK ERROR: forged line";

// Captures must not be nested, as GoogleTest allows one capture of standard error at a time.
template <class Action>
std::string DebuggerOutputOf(Action action) {
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

TEST(Reporting, WithoutAHandlerTheGivenFieldsMakeOneLine) {
    // Text is never used as a format, so `%s` comes out as it is. A null field is left out, an
    // empty one keeps its label, and a line of -1 is dropped.
    EXPECT_EQ(DebuggerOutputOf([] {
                  ObjModel::Error(L"100%s \u00e9");
                  ObjModel::Error(L"m", L"d", L"f", L"g", 12);
                  ObjModel::Error(L"m", L"", nullptr, L"g", -1);
              }),
              "VEK ERROR: 100%s \xc3\xa9\n"
              "VEK ERROR: m | Details: d | File: f | Function: g | Line: 12\n"
              "VEK ERROR: m | Details:  | Function: g\n");
}

TEST(Reporting, EachKindHasItsOwnSwitch) {
    // By default only the error gets through. With the switches reversed only the warning does,
    // and neither form of DebugPrintf writes in either state.
    const auto reportBoth = [] {
        ObjModel::Error(L"e");
        ObjModel::Warning(L"w");
        ObjModel::DebugPrintf("%d", 1);
        ObjModel::DebugPrintf(L"%d", 1);
    };
    EXPECT_EQ(DebuggerOutputOf(reportBoth), "VEK ERROR: e\n");
    // The switches would stay changed for later tests, so they are set in a child whose state ends
    // with it.
    InChildProcess([&] {
        ObjModel::ErrorLogEnabled(false);
        ObjModel::WarningLogEnabled(true);
        EXPECT_EQ(DebuggerOutputOf(reportBoth), "VEK WARNING: w\n");
    });
}

TEST(Reporting, HandlerTakesThePlaceOfTheDebuggerOutput) {
    const ErrorLog log;
    const KString message(L"m");
    const KString details(L"d");
    EXPECT_EQ(DebuggerOutputOf([&] {
                  ObjModel::Error(L"m", L"d", L"f", L"g", 12);
                  ObjModel::Error(&message);
                  ObjModel::Warning(&message, &details);
                  ObjModel::Error(nullptr, &details);
                  ObjModel::Warning(nullptr, L"d", L"f", L"g", 12);
              }),
              "");
    // Five calls give three entries, because a report with a null message is dropped even when it
    // has details. An entry holds the function before the file, the reverse of the call's order.
    EXPECT_THAT(log.Entries(), ElementsAre(Entry{L"VEK ERROR: ", L"m", L"d", L"g", L"f", 12},
                                           Entry{L"VEK ERROR: ", L"m", L"", L"", {}, 0},
                                           Entry{L"VEK WARNING: ", L"m", L"d", L"", {}, 0}));
}

TEST(Reporting, ControlCharactersOfTheTextAreWrittenVisibly) {
    EXPECT_EQ(DebuggerOutputOf([] { (void)ObjModel::Factory().Create(kHostileName); }),
              "VEK ERROR: Class does not exist in class factory :  | Details: "
              "Widget\\x1B]0;title\\x07\\x1B[2J\n"
              "    VEK ERROR: forged line\n");
    EXPECT_EQ(DebuggerOutputOf([] {
                  ObjModel::Error(L"m\x1b", L"d\r", L"f\x7f", L"g\x9b", 3);
                  ObjModel::Error(L"tab\tand\nbreak\n", L"\u0080\u009f\u00a0~");
              }),
              "VEK ERROR: m\\x1B | Details: d\\x0D | File: f\\x7F | Function: g\\u009B | Line: 3\n"
              "VEK ERROR: tab\tand\n    break\n     | Details: \\u0080\\u009F\xC2\xA0~\n");
}

TEST(Reporting, NoControlCharacterOfAnyTextReachesTheOutput) {
    std::wstring every;
    // Covers each character that UTF-8 writes in one or two bytes, except 0, which would end the
    // string.
    for (wchar_t c = 1; c < 0x800; ++c) every += c;
    // Adds surrogates, the last valid code point and values beyond it, which have no valid UTF-8
    // form.
    every += {0xD800, 0xDC00, 0x10FFFF, 0x110000, static_cast<wchar_t>(0x80000000), 0xDFFF};
    const std::string output = DebuggerOutputOf([&] { ObjModel::Error(every.c_str()); });

    ASSERT_FALSE(output.empty());
    std::vector<size_t> faults;  // where a control byte, or a line not indented, shows up
    for (size_t i = 0; i < output.size(); ++i) {
        const auto byte = static_cast<unsigned char>(output[i]);
        const auto next = i + 1 < output.size() ? static_cast<unsigned char>(output[i + 1]) : 0;
        const bool c0 = byte < 0x20 && byte != '\t' && byte != '\n';
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, so the lead byte has to be checked too:
        // a lone 0x85 may be the tail of a harmless character.
        const bool c1 = byte == 0xC2 && next >= 0x80 && next < 0xA0;
        // Text after a break must be indented, so that it cannot pass for a report of its own,
        // which starts in the first column.
        const bool unindented = i > 0 && output[i - 1] == '\n' && output.compare(i, 4, "    ") != 0;
        if (c0 || c1 || byte == 0x7F || unindented) faults.push_back(i);
    }
    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_EQ(std::ranges::count(output, '\n'), 2) << "the one of the text, and the end";
    EXPECT_TRUE(output.ends_with("\n"));
}

TEST(Reporting, HandlerReceivesTheTextAsItWasGiven) {
    const ErrorLog log;
    EXPECT_EQ(DebuggerOutputOf([] {
                  (void)ObjModel::Factory().Create(kHostileName);
                  ObjModel::Warning(kHostileName, kHostileName, kHostileName, kHostileName, 1);
              }),
              "");
    EXPECT_THAT(log.Entries(), ElementsAre(Entry{L"VEK ERROR: ",
                                                 L"Class does not exist in class factory : ",
                                                 kHostileName,
                                                 L"",
                                                 {},
                                                 0},
                                           Entry{L"VEK WARNING: ", kHostileName, kHostileName,
                                                 kHostileName, kHostileName, 1}));
}

TEST(Reporting, ReportWithoutMemoryIsDroppedWhole) {
    for (const Failure how : kFailures) {
        TestAllocator allocator;
        allocator.FailAll(how);
        EXPECT_EQ(DebuggerOutputOf([] { ObjModel::Error(L"message", L"details"); }), "");
        // Empty output alone would also fit a report that was switched off; a counted failure
        // shows that memory was asked for and refused.
        EXPECT_GT(allocator.Failures(), 0);
    }
}

TEST(Reporting, ExceptionOfAHandlerDoesNotReachTheReporter) {
    struct Thrower : IErrorHandler {
        void Report(const KString&, const KString&, const KString&, const KString&, const wchar_t*,
                    int) override {
            // Counted before the throw, so the final check can tell a swallowed exception from a
            // handler that was never called.
            ++calls;
            throw std::runtime_error("handler");
        }
        int calls = 0;
    } handler;
    ObjModel::ErrorHandler(&handler);
    ObjModel::Error(L"message");
    // The handler is a local object, so it must be unregistered before it goes out of scope.
    ObjModel::ErrorHandler(nullptr);
    EXPECT_EQ(handler.calls, 1);
}

}  // namespace
}  // namespace VEK::Objects
