#include "vek/os/Format.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <ostream>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TestAllocator.h"
#include "support/UnendedText.h"

namespace VEK::OS {
namespace {

using ::testing::Each;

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
    EXPECT_STREQ(ItoA(INT_MIN, text, 12), "-2147483648");
    std::snprintf(text, 80, "%i", INT_MAX);
    EXPECT_STREQ(ItoA(INT_MAX, text + 20, 11), text);
    text[0] = 'x';
    EXPECT_STREQ(ItoA(INT_MIN, text, 11), "") << "no room for the terminator";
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

    // Only a format that the C library spells otherwise is copied; one that it reads as it stands
    // needs no memory.
    Objects::Testing::TestAllocator allocator;
    for (const auto how : Objects::Testing::kFailures) {
        allocator.FailAll(how);
        EXPECT_EQ(swprintf_s(text, 600, (filler + L"%s").c_str(), L"end"), -1);
        EXPECT_EQ(swprintf_s(text, 600, filler.c_str()), 500);
        EXPECT_EQ(swprintf_s(text, 600, (filler + L"%d%ls").c_str(), 1, L"end"), 504);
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

/// What a narrow function answered, with the text that it left.
struct Printed {
    int count = 0;
    std::string text;

    bool operator==(const Printed&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Printed& printed) {
        return out << printed.count << " \"" << printed.text << '"';
    }
};

const Printed kRefused{-1, ""};

/// Formats through `vsprintf_s` or `vswprintf_s`, as a host's own variadic function does.
template <class Char>
int PrintThroughList(Char* buffer, size_t size, const Char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int count = 0;
    if constexpr (std::is_same_v<Char, char>) {
        count = vsprintf_s(buffer, size, format, arguments);
    } else {
        count = vswprintf_s(buffer, size, format, arguments);
    }
    va_end(arguments);
    return count;
}

/// The answers of every narrow function of the current locale, called as a host calls them.
template <class... Args>
std::vector<Printed> ThroughEveryNarrowFunction(const char* format, Args... args) {
    char text[64] = "untouched";
    std::vector<Printed> printed;
    const auto keep = [&](int count) { printed.push_back({count, text}); };
    keep(sprintf_s(text, 64, format, args...));
    keep(PrintThroughList(text, 64, format, args...));
    keep(sprintf_s_l(text, 64, nullptr, format, args...));

    std::FILE* const stream = std::tmpfile();
    const int count = OS::fprintf(stream, format, args...);
    std::rewind(stream);
    text[std::fread(text, 1, 63, stream)] = 0;
    std::fclose(stream);
    keep(count);
    return printed;
}

/// What the C library answers for its own spelling of a format.
template <class... Args>
Printed AsTheCLibrary(const char* format, Args... args) {
    char text[64];
    const int count = std::snprintf(text, 64, format, args...);
    return {count, count < 0 ? "" : text};
}

/// Narrow output in C.UTF-8 for the length of a test.
class NarrowFormat : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Each argument is read with the type that the C library reads for its conversion, whatever
// comes before it: one misread shifts every later one, and a number taken for a text pointer
// crashes the call.
TEST_F(NarrowFormat, ReadsEachKindOfArgumentBeforeWideText) {
    const auto expect = [](const char* conversion, const char* native, auto value) {
        SCOPED_TRACE(conversion);
        const std::string format = conversion + std::string(", %ls, %d");
        const std::string nativeFormat = native + std::string(", %ls, %d");
        EXPECT_THAT(ThroughEveryNarrowFunction(format.c_str(), value, L"road", 3),
                    Each(AsTheCLibrary(nativeFormat.c_str(), value, L"road", 3)));
        EXPECT_THAT(ThroughEveryNarrowFunction(format.c_str(), value, L"\x110000", 3),
                    Each(kRefused));
    };
    expect("%.2f km", "%.2f km", 1.5);
    expect("%e", "%e", -2.5e10);
    expect("%G", "%G", 0.1);
    expect("%a", "%a", 0.75);
    expect("%lf", "%lf", 3.25);
    expect("%Lf", "%Lf", 1.5L);
    expect("%llf", "%llf", 2.5L);
    expect("%I64f", "%llf", 4.5L);
    expect("%d", "%d", -7);
    expect("%hhx", "%hhx", 0x1ff);
    expect("%ld", "%ld", -8L);
    expect("%I64d", "%lld", INT64_MIN);
    expect("%Iu", "%zu", size_t{1} << 40);
    expect("%jd", "%jd", INTMAX_MAX);
    expect("%p", "%p", static_cast<const void*>(&expect));
    expect("%s", "%s", "narrow");
    expect("%c", "%c", 'c');
    expect("%lc", "%lc", static_cast<wint_t>(0xE9));
    expect("%.2ls", "%.2ls", L"wide");
}

TEST_F(NarrowFormat, FindsTheWideTextAfterNumbersOfEveryKind) {
    const wchar_t* const beyond = L"\x110000";
    EXPECT_THAT(ThroughEveryNarrowFunction("%d%d%d%Lf|%ls", 1, 2, 3, 1.5L, beyond), Each(kRefused));
    EXPECT_THAT(ThroughEveryNarrowFunction("%f|%ls|%.0ls", 1.5, L"ok", beyond),
                Each(AsTheCLibrary("%f|%ls|%.0ls", 1.5, L"ok", beyond)));
    EXPECT_THAT(ThroughEveryNarrowFunction("%f|%ls|%.0ls", 1.5, beyond, L"ok"), Each(kRefused));
    EXPECT_THAT(ThroughEveryNarrowFunction("%llf|%d%d%d|%ls", 1.5L, 1, 2, 3, L"ok"),
                Each(AsTheCLibrary("%llf|%d%d%d|%ls", 1.5L, 1, 2, 3, L"ok")));
    EXPECT_THAT(ThroughEveryNarrowFunction("%I64f|%d%d%d|%ls", 1.5L, 1, 2, 3, L"ok"),
                Each(AsTheCLibrary("%llf|%d%d%d|%ls", 1.5L, 1, 2, 3, L"ok")));
    EXPECT_THAT(ThroughEveryNarrowFunction("%*.*f|%-*ls|%.*ls", 8, 2, 1.5, 4, L"ok", 1, beyond),
                Each(AsTheCLibrary("%*.*f|%-*ls|%.*ls", 8, 2, 1.5, 4, L"ok", 1, beyond)));
    EXPECT_THAT(ThroughEveryNarrowFunction("%.*ls", -1, beyond), Each(kRefused));
}

// The C library refuses a width or precision that does not fit an int before it reads any text.
TEST_F(NarrowFormat, RefusesACountBeyondIntAndReadsNothingPastAPrecision) {
    const wchar_t units[] = {L'a', L'b'};
    const Objects::Testing::UnendedText<wchar_t> unended(units);
    ASSERT_NE(unended.Text(), nullptr);
    for (const char* const format : {"%.2147483648ls", "%.99999999999ls", "%.4294967298ls",
                                     "%2147483648ls", "%.2ls%99999999999d"}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(AsTheCLibrary(format, unended.Text(), 1), kRefused);
        EXPECT_THAT(ThroughEveryNarrowFunction(format, unended.Text(), 1), Each(kRefused));
    }
    wchar_t wide[8];
    EXPECT_EQ(swprintf_s(wide, 8, L"%.2147483648s", unended.Text()), -1);
    EXPECT_EQ(swprintf_s(wide, 8, L"%4294967298d", 1), -1);

    EXPECT_THAT(ThroughEveryNarrowFunction("%.2ls", unended.Text()), Each(Printed{2, "ab"}));
    EXPECT_THAT(ThroughEveryNarrowFunction("%.2147483647ls|%d", L"ab", 1),
                Each(Printed{4, "ab|1"}));
}

// Under a precision the C library converts a unit only while its bytes, and those of the units
// before it, fit; one that would not fit is never converted, so it cannot make the call fail.
TEST_F(NarrowFormat, APrecisionCountsTheBytesOfTheLocale) {
    const wchar_t text[] = {0xE9, 0xE9, 0x110000, 0};
    for (const char* const format : {"%.4ls", "%.5ls", "%.7ls", "%.1ls", "%.0ls"}) {
        SCOPED_TRACE(format);
        EXPECT_THAT(ThroughEveryNarrowFunction(format, text), Each(AsTheCLibrary(format, text)));
    }
    EXPECT_THAT(ThroughEveryNarrowFunction("%.8ls", text), Each(kRefused));
}

// A conversion is read as the C library reads it: flags, width, precision, size and type. One
// that it does not take is refused, not walked with arguments that the C library gives elsewhere.
TEST_F(NarrowFormat, ReadsAConversionInTheOrderOfTheCLibrary) {
    for (const char* const format :
         {"%5-d|%ls", "%.3#d|%ls", "%-.-5d|%ls", "%*5d|%ls", "%.*3d|%ls", "%1$d|%ls", "%5.3-ls"}) {
        SCOPED_TRACE(format);
        EXPECT_THAT(ThroughEveryNarrowFunction(format, L"\x110000", L"ok"), Each(kRefused));
    }
    wchar_t wide[16] = L"untouched";
    EXPECT_EQ(swprintf_s(wide, 16, L"%5-d", 1), -1);
    EXPECT_STREQ(wide, L"");

    for (const char* const format : {"%-+5d|%ls", "%#.3x|%ls", "%0-5i|%ls", "%+ 05d|%ls"}) {
        SCOPED_TRACE(format);
        EXPECT_THAT(ThroughEveryNarrowFunction(format, 42, L"ok"),
                    Each(AsTheCLibrary(format, 42, L"ok")));
    }
    EXPECT_THAT(ThroughEveryNarrowFunction("% 08.3f|%ls", 4.5, L"ok"),
                Each(AsTheCLibrary("% 08.3f|%ls", 4.5, L"ok")));
    EXPECT_THAT(ThroughEveryNarrowFunction("%-5.3%|%l%|%ls", L"ok"),
                Each(AsTheCLibrary("%-5.3%|%l%|%ls", L"ok")));
}

/// The answers of every wide function of the current locale, each with the text that it left.
template <class... Args>
std::vector<std::pair<int, std::wstring>> ThroughEveryWideFunction(const wchar_t* format,
                                                                   Args... args) {
    wchar_t text[64] = L"untouched";
    std::vector<std::pair<int, std::wstring>> printed;
    printed.emplace_back(swprintf_s(text, 64, format, args...), text);
    printed.emplace_back(PrintThroughList(text, 64, format, args...), text);
    printed.emplace_back(swprintf_s_l(text, 64, nullptr, format, args...), text);
    return printed;
}

template <class... Args>
std::pair<int, std::wstring> AsTheCLibrary(const wchar_t* format, Args... args) {
    wchar_t text[64];
    const int count = std::swprintf(text, 64, format, args...);
    return {count, count < 0 ? L"" : text};
}

// Narrow text read into wide output is held to what any other conversion into wide text holds it
// to: bytes of a value beyond U+10FFFF are no character. Under a precision the C library reads as
// many characters as the text has bytes within it.
TEST_F(NarrowFormat, WideOutputRefusesNarrowTextBeyondUnicode) {
    const std::pair<int, std::wstring> refused{-1, L""};
    const char* const beyond = "\xF4\x90\x80\x80";
    EXPECT_THAT(ThroughEveryWideFunction(L"%S|%hs", beyond, "\xF8\x88\x80\x80\x80"), Each(refused));
    EXPECT_THAT(ThroughEveryWideFunction(L"%f|%d|%S", 1.5, 2, beyond), Each(refused));
    EXPECT_THAT(ThroughEveryWideFunction(L"%Lf|%ls|%S", 1.5L, L"ok", "fine"),
                Each(AsTheCLibrary(L"%Lf|%ls|%s", 1.5L, L"ok", "fine")));
    const std::string text = std::string("a") + beyond;
    EXPECT_THAT(ThroughEveryWideFunction(L"%.1hs", text.c_str()),
                Each(AsTheCLibrary(L"%.1s", text.c_str())));
    EXPECT_THAT(ThroughEveryWideFunction(L"%.2hs", text.c_str()), Each(refused));
    EXPECT_THAT(ThroughEveryWideFunction(L"%.2S|%.*S", "\u00E9\u00E9", 0, beyond),
                Each(AsTheCLibrary(L"%.2s|%.*s", "\u00E9\u00E9", 0, beyond)));
}

/// Whether the C library formats the `size` bytes at `text` under `precision`, which is no more
/// than `size`, reading only those. Where each character is a byte it reads no more bytes than it
/// measures; where it needs bytes past the array to make its characters whole it reads past it.
/// Otherwise it may still look a byte further, and is asked in a child process.
bool TheCLibraryStaysWithin(const char* text, size_t size, int precision) {
    const auto characters = static_cast<size_t>(precision);
    if (MB_CUR_MAX == 1 || std::all_of(text, text + characters, [](char c) { return c >= 0; })) {
        return true;
    }
    std::mbstate_t state{};
    for (size_t left = characters, at = 0; left > 0; --left) {
        wchar_t character = 0;
        const size_t length = std::mbrtowc(&character, text + at, size - at, &state);
        if (length == static_cast<size_t>(-2)) return false;
        if (length == static_cast<size_t>(-1)) break;
        at += length;
    }
    return Objects::Testing::ChildProcess([=] {
               dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);  // a sanitizer's report
               wchar_t printed[64];
               std::swprintf(printed, 64, L"%.*s", precision, text);
               return 0;
           }).Wait() == 0;
}

// Under a precision the C library converts as many characters as the narrow text has bytes within
// it and needs no bytes but theirs, so an array needs no terminator. Where the C library itself
// would read past the array, the fault is the caller's, and nothing is compared.
TEST_F(NarrowFormat, WideOutputReadsNarrowTextNoFurtherThanTheCLibrary) {
    const std::string ascii = "abcdefghijklmnopqrst";
    const std::string multibyte = "a\u00E9\u20AC\U0001F600b\u00E9\u20AC\U0001F600c\u00E9";
    for (const char* const locale : {"C", "C.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        for (const std::string& text : {ascii, multibyte}) {
            for (size_t length = 1; length <= 20; ++length) {
                const Objects::Testing::UnendedText<char> unended(std::span(text.data(), length));
                const char* const array = unended.Text();
                ASSERT_NE(array, nullptr);
                for (int precision = 0; precision <= static_cast<int>(length); ++precision) {
                    if (!TheCLibraryStaysWithin(array, length, precision)) continue;
                    SCOPED_TRACE(std::string(locale) + " " + text.substr(0, length) + " %." +
                                 std::to_string(precision));
                    const auto expected = AsTheCLibrary(L"%.*s", precision, array);
                    EXPECT_THAT(ThroughEveryWideFunction(L"%.*S", precision, array),
                                Each(expected));
                    EXPECT_THAT(ThroughEveryWideFunction(L"%.*hs", precision, array),
                                Each(expected));
                    const std::wstring written = L"%." + std::to_wstring(precision) + L"S";
                    EXPECT_THAT(ThroughEveryWideFunction(written.c_str(), array), Each(expected));
                }
            }
        }
    }
}

// Wide output writes wide text as it stands, whatever its values. Narrow output converts one unit
// at a time, as the C library does, and so refuses a surrogate, paired or not.
TEST_F(NarrowFormat, WideOutputKeepsWideTextAsItStands) {
    const wchar_t units[] = {0x110000, L'|', 0xD83D, 0xDE00, 0};
    EXPECT_THAT(ThroughEveryWideFunction(L"%ls|%s", units, L"ok"),
                Each(std::pair{7, std::wstring(units) + L"|ok"}));
    const wchar_t* const pair = units + 2;
    ASSERT_EQ(AsTheCLibrary("%ls", pair), kRefused);
    EXPECT_THAT(ThroughEveryNarrowFunction("%ls", pair), Each(kRefused));
}

}  // namespace
}  // namespace VEK::OS
