#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

#include "support/ChildProcess.h"
#include "support/ErrorLog.h"
#include "support/TestAllocator.h"

namespace VEK::Objects {
namespace {

using testing::ElementsAre;
using namespace Testing;
using Entry = ErrorLog::Entry;

template <class Action>
std::string DebuggerOutputOf(Action action) {
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

TEST(Reporting, WithoutAHandlerTheGivenFieldsMakeOneLine) {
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
    const auto reportBoth = [] {
        ObjModel::Error(L"e");
        ObjModel::Warning(L"w");
        ObjModel::DebugPrintf("%d", 1);
        ObjModel::DebugPrintf(L"%d", 1);
    };
    EXPECT_EQ(DebuggerOutputOf(reportBoth), "VEK ERROR: e\n");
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
    EXPECT_THAT(log.Entries(), ElementsAre(Entry{L"VEK ERROR: ", L"m", L"d", L"g", L"f", 12},
                                           Entry{L"VEK ERROR: ", L"m", L"", L"", {}, 0},
                                           Entry{L"VEK WARNING: ", L"m", L"d", L"", {}, 0}));
}

TEST(Reporting, ReportWithoutMemoryIsDroppedWhole) {
    for (const Failure how : kFailures) {
        TestAllocator allocator;
        allocator.FailAll(how);
        EXPECT_EQ(DebuggerOutputOf([] { ObjModel::Error(L"message", L"details"); }), "");
        EXPECT_GT(allocator.Failures(), 0);
    }
}

TEST(Reporting, ExceptionOfAHandlerDoesNotReachTheReporter) {
    struct Thrower : IErrorHandler {
        void Report(const KString&, const KString&, const KString&, const KString&, const wchar_t*,
                    int) override {
            ++calls;
            throw std::runtime_error("handler");
        }
        int calls = 0;
    } handler;
    ObjModel::ErrorHandler(&handler);
    ObjModel::Error(L"message");
    ObjModel::ErrorHandler(nullptr);
    EXPECT_EQ(handler.calls, 1);
}

}  // namespace
}  // namespace VEK::Objects
