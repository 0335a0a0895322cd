#include "vek/os/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cwchar>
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

// UTF-8 ends at U+10FFFF: beyond it the C library would write the old long forms, bytes that no
// decoder takes, so narrow output refuses such wide text as it refuses any it cannot convert.
TEST(Format, NarrowOutputRefusesWideTextBeyondUnicode) {
    const LocaleHandle utf8 = new_locale(LC_ALL, "C.UTF-8");
    ASSERT_NE(utf8, nullptr);
    char text[64] = "untouched";
    const std::wstring beyond(1, static_cast<wchar_t>(0x110000));
    for (const std::wstring& wide : {beyond, std::wstring(L"\x7fffffff"), L"a" + beyond + L"b"}) {
        SCOPED_TRACE(wide.size());
        EXPECT_EQ(sprintf_s_l(text, 64, utf8, "%ls", wide.c_str()), -1);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(sprintf_s_l(text, 64, utf8, "%S|%3.9ls", L"ok", wide.c_str()), -1);
    }
    EXPECT_EQ(sprintf_s_l(text, 64, utf8, "%lc", static_cast<wint_t>(0x110000)), -1);
    EXPECT_EQ(sprintf_s_l(text, 64, utf8, "%C", static_cast<wint_t>(0x7fffffff)), -1);

    // The last character of Unicode still goes out, as its four bytes.
    EXPECT_EQ(sprintf_s_l(text, 64, utf8, "%ls", L"\x10FFFF"), 4);
    EXPECT_STREQ(text, "\xF4\x8F\xBF\xBF");
    free_locale(utf8);
}

TEST(Format, FindsTheWideTextAmongArgumentsOfEveryKind) {
    const LocaleHandle utf8 = new_locale(LC_ALL, "C.UTF-8");
    ASSERT_NE(utf8, nullptr);
    const char* const format = "%hhd %I64d %Lg %.1f %p %*.*s %c %zu %ls";
    const auto print = [&](char* text, const wchar_t* wide) {
        return sprintf_s_l(text, 64, utf8, format, 1, INT64_C(-2), 3.5L, 4.25, nullptr, 4, 2, "xyz",
                           'c', size_t{5}, wide);
    };
    char text[64];
    EXPECT_EQ(print(text, L"\x110000"), -1);
    ASSERT_GT(print(text, L"ok"), 0);
    EXPECT_STREQ(text, "1 -2 3.5 4.2 (nil)   xy c 5 ok");

    // A precision bounds what is read of the text, which need not end where it stops.
    const wchar_t unended[] = {L'a', static_cast<wchar_t>(0x110000)};
    EXPECT_EQ(sprintf_s_l(text, 64, utf8, "%.1ls", unended), 1);
    EXPECT_STREQ(text, "a");
    free_locale(utf8);
}

TEST(Format, StreamOutputRefusesWideTextBeyondUnicode) {
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    std::FILE* const stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(OS::fprintf(stream, "%ls", L"\x110000"), -1);
    EXPECT_EQ(OS::fprintf(stream, "%ls", L"\x10FFFF"), 4);
    EXPECT_EQ(std::ftell(stream), 4);
    std::fclose(stream);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace VEK::OS
