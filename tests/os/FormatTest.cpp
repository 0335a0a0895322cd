#include "vek/os/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "support/TestAllocator.h"

namespace VEK::OS {
namespace {

TEST(Format, TextArgumentsHaveTheWidthOfTheFormat) {
    wchar_t wide[40];
    EXPECT_EQ(swprintf_s(wide, 40, L"%s|%c|%-3.2s|%S|%hs|%ls|%%s", L"\u20ACuro", L'\u03C0', L"abc",
                         "n", "h", L"l"),
              19);
    EXPECT_STREQ(wide, L"\u20ACuro|\u03C0|ab |n|h|l|%s");
    char narrow[40];
    sprintf_s(narrow, 40, "%s|%S|%*c", "narrow", L"wide", 2, 'c');
    EXPECT_STREQ(narrow, "narrow|wide| c");
}

TEST(Format, KnowsTheSizesOfNumbers) {
    char text[80];
    sprintf_s(text, 80, "%I64d %I32x %Iu %llu %.16g", INT64_MIN, 255, size_t{1} << 32, 5ull, 0.1);
    EXPECT_STREQ(text, "-9223372036854775808 ff 4294967296 5 0.1");
    EXPECT_STREQ(ItoA(-42, text, 16), "-42");
}

TEST(Format, FailsEmptyWhenTheTextDoesNotFit) {
    wchar_t wide[4];
    char narrow[4];
    EXPECT_EQ(swprintf_s(wide, 4, L"%d", 123), 3);
    EXPECT_EQ(sprintf_s(narrow, 4, "%d", 123), 3);
    EXPECT_EQ(swprintf_s(wide, 4, L"%d", 1234), -1);
    EXPECT_EQ(sprintf_s(narrow, 4, "%d", 1234), -1);
    EXPECT_STREQ(wide, L"");
    EXPECT_STREQ(narrow, "");
}

TEST(Format, RefusesBadFormats) {
    char text[8];
    int target = 7;
    for (const char* const format : {"a%n", "%", "%5l", "%y", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(sprintf_s(text, 8, format, &target), -1);
    }
    EXPECT_EQ(target, 7);
    EXPECT_EQ(fprintf(nullptr, "text"), -1);
}

TEST(Format, TakesALongFormat) {
    const std::wstring filler(500, L'.');
    wchar_t text[600];
    swprintf_s(text, 600, (filler + L"%s").c_str(), L"end");
    EXPECT_EQ(text, filler + L"end");

    Objects::Testing::TestAllocator allocator;
    for (const auto how : Objects::Testing::kFailures) {
        allocator.FailAll(how);
        EXPECT_EQ(swprintf_s(text, 600, filler.c_str()), -1);
        EXPECT_EQ(swprintf_s(text, 600, L"%s", filler.c_str()), 500);
    }
}

TEST(Format, UsesTheGivenLocaleForOneCallOnly) {
    EXPECT_EQ(new_locale(LC_ALL, "no such locale"), nullptr);
    const LocaleHandle utf8 = new_locale(LC_ALL, "C.UTF-8");
    ASSERT_NE(utf8, nullptr);
    char text[8];
    EXPECT_EQ(sprintf_s_l(text, 8, utf8, "%S", L"\u20AC"), 3);
    EXPECT_EQ(sprintf_s(text, 8, "%S", L"\u20AC"), -1);
    free_locale(utf8);

    wchar_t number[8];
    swprintf_s_l(number, 8, get_ansi_locale(), L"%g", 1.5);
    EXPECT_STREQ(number, L"1.5");
}

}  // namespace
}  // namespace VEK::OS
