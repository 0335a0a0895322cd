#include "vek/strings/ConvertedText.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "TextFixtures.h"
#include "support/ErrorLog.h"
#include "vek/os/Text.h"
#include "vek/strings/StringBuilder.h"
#include "vek/strings/UString.h"
#include "vek/strings/UniqueStringTable.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

/// Every road from wide text to the locale's narrow text: what each of them makes of `wide`, or
/// `kInvalid` where it refuses. The builder's answer is what it holds after the text.
struct Narrowed {
    std::string measured;
    std::string converted;
    std::string built;
    std::string interned;
};

Narrowed Narrow(const std::wstring& wide) {
    Narrowed result;
    size_t count = 0;
    const bool counted = OS::wcstombslen(&count, wide.c_str(), wide.size()) == 0;
    EXPECT_EQ(counted, count != SIZE_MAX);
    result.measured = counted ? std::to_string(count) : kInvalid;

    const WideToNarrowText converted(wide.c_str());
    result.converted = converted.Text() ? converted.Text() : kInvalid;

    StringBuilderA builder;
    builder.Add(wide.c_str());
    result.built = Bytes(builder.Buffer(), builder.Count());

    UniqueStringTableA table;
    const UStringA* const interned = table.Intern(KString(wide.c_str()));
    result.interned = interned ? interned->Buffer() : kInvalid;
    EXPECT_EQ(table.CreateUniqueName(KString(wide.c_str())) != nullptr, interned != nullptr);
    return result;
}

TEST(NarrowText, WritesEveryCodePointAsItsUtf8) {
    const Utf8Locale locale;
    // The bytes are those of the encoding's definition: one to four bytes by the size of the code
    // point; a pair of surrogates and a whole code point above U+FFFF give the same four.
    const std::pair<std::wstring, std::string> cases[] = {
        {L"a~\u007F", "a~\x7F"},
        {L"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
        {L"\u0800\uD7FF\uE000\uFFFF", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"},
        {{0xD800, 0xDC00, 0xDBFF, 0xDFFF}, "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {{0xD83D, 0xDE00, L'x'}, "\xF0\x9F\x98\x80x"},
        {{0x10000, 0x1F600, 0x10FFFF}, "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [wide, utf8] : cases) {
        SCOPED_TRACE(utf8);
        const Narrowed narrowed = Narrow(wide);
        EXPECT_EQ(narrowed.measured, std::to_string(utf8.size()));
        EXPECT_EQ(narrowed.converted, utf8);
        EXPECT_EQ(narrowed.built, utf8);
        EXPECT_EQ(narrowed.interned, utf8);
    }
}

TEST(NarrowText, RefusesUnitsThatAreNoCodePoint) {
    const ErrorLog log;
    const Utf8Locale locale;
    // Beyond U+10FFFF there are no characters, and a surrogate stands for one only in a pair.
    const std::wstring cases[] = {
        {0x110000}, {0x7FFFFFFF},   {L'a', 0x110000, L'b'}, {static_cast<wchar_t>(0x80000000)},
        {0xD800},   {L'a', 0xDFFF}, {0xDC00, 0xD800},
    };
    for (const std::wstring& wide : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<unsigned>(wide.begin(), wide.end())));
        const Narrowed narrowed = Narrow(wide);
        EXPECT_EQ(narrowed.measured, kInvalid);
        EXPECT_EQ(narrowed.converted, kInvalid);
        EXPECT_EQ(narrowed.built, "");
        EXPECT_EQ(narrowed.interned, kInvalid);
    }
}

/// Every road from the locale's narrow text to wide text: what each of them makes of `narrow`, or
/// `kRefused` where it refuses. The builder's answer is what it holds after the text, with what
/// adding it reported.
struct Widened {
    static constexpr wchar_t kRefused[] = L"<invalid>";

    std::string measured;
    std::wstring converted;
    std::wstring wrapped;
    std::wstring built;
    std::vector<std::wstring> reports;
    std::wstring interned;
};

Widened Widen(const std::string& narrow, ErrorLog& log) {
    Widened result;
    size_t count = 0;
    const bool counted = OS::mbstowcslen(&count, narrow.c_str(), narrow.size()) == 0;
    EXPECT_EQ(counted, count != SIZE_MAX);
    result.measured = counted ? std::to_string(count) : kInvalid;

    // No byte gives more than one unit.
    std::wstring units(narrow.size() + 1, L'?');
    const int error =
        OS::mbstowcs(nullptr, units.data(), units.size(), narrow.c_str(), narrow.size());
    EXPECT_THAT(error, testing::AnyOf(0, EILSEQ));
    result.converted = error == 0 ? units.c_str() : Widened::kRefused;
    EXPECT_TRUE(error == 0 || units[0] == 0) << "a refusal leaves the buffer empty";

    const NarrowToWideText wrapped(narrow.c_str());
    EXPECT_EQ(wrapped.IsMalformed(), wrapped.Text() == nullptr);
    result.wrapped = wrapped.Text() ? wrapped.Text() : Widened::kRefused;

    StringBuilder builder;
    builder.Add(narrow.c_str());
    result.built.assign(builder.Buffer(), builder.Count());
    result.reports = log.TakeMessages();

    UniqueStringTableA table;
    KString target;
    table.Intern(narrow.c_str())->ToKString(&target);
    result.interned = target.IsOK() ? target.Buffer() : Widened::kRefused;
    return result;
}

void ExpectRefused(const Widened& widened) {
    EXPECT_EQ(widened.measured, kInvalid);
    EXPECT_EQ(widened.converted, Widened::kRefused);
    EXPECT_EQ(widened.wrapped, Widened::kRefused);
    EXPECT_EQ(widened.built, L"");
    EXPECT_THAT(widened.reports, testing::ElementsAre(L"Bad string"));
    EXPECT_EQ(widened.interned, Widened::kRefused);
}

/// Bytes that UTF-8 has had no use for since it ended at U+10FFFF: a four-byte form beyond it, and
/// the forms of five and six bytes.
constexpr const char* kBeyondTheLastCodePoint[] = {
    "\xF4\x90\x80\x80",
    "\xF7\xBF\xBF\xBF",
    "\xF8\x88\x80\x80\x80",
    "\xFC\x84\x80\x80\x80\x80",
};

TEST(WideText, ReadsEveryUtf8CodePointAsItsUnits) {
    ErrorLog log;
    const Utf8Locale locale;
    // The units are those of UTF-16's definition; U+FFFD is a character like any other.
    const std::pair<std::string, std::wstring> cases[] = {
        {"a\xC3\xA9\xEF\xBF\xBD", L"a\u00E9\uFFFD"},
        {"\xF0\x90\x80\x80", {0xD800, 0xDC00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        {"x\xF4\x8F\xBF\xBFy", {L'x', 0xDBFF, 0xDFFF, L'y'}},
    };
    for (const auto& [narrow, wide] : cases) {
        SCOPED_TRACE(testing::PrintToString(narrow));
        const Widened widened = Widen(narrow, log);
        EXPECT_EQ(widened.measured, std::to_string(wide.size()));
        EXPECT_EQ(widened.converted, wide);
        EXPECT_EQ(widened.wrapped, wide);
        EXPECT_EQ(widened.built, wide);
        EXPECT_THAT(widened.reports, testing::IsEmpty());
        EXPECT_EQ(widened.interned, wide);
    }
}

TEST(WideText, RefusesUtf8BeyondTheLastCodePointAsAnyIllFormedText) {
    ErrorLog log;
    const Utf8Locale locale;
    std::vector<std::string> cases(std::begin(kBeyondTheLastCodePoint),
                                   std::end(kBeyondTheLastCodePoint));
    // Amid text, and from the first lead byte that no character has.
    cases.insert(cases.end(), {"a\xF4\x90\x80\x80z", "\xF5\x80\x80\x80"});
    // What the runtime refuses itself: a surrogate, an overlong form, a byte of no form, a cut.
    cases.insert(cases.end(),
                 {"\xED\xA0\x80", "\xC0\x80", "\xFF", "\xE2\x82", "\xF4\x8F\xBF\xBF\xF4\x90"});
    for (const std::string& narrow : cases) {
        SCOPED_TRACE(testing::PrintToString(narrow));
        ExpectRefused(Widen(narrow, log));
    }
    // The locale's own decoder refuses; the one of UTF-8 replaces each byte, as none begins a form.
    for (const char* narrow : kBeyondTheLastCodePoint) {
        EXPECT_EQ(KString::FromUTF8(narrow).Buffer(), std::wstring(std::strlen(narrow), 0xFFFD));
    }
}

TEST(WideText, TakesOnlyAsciiInTheCLocale) {
    ErrorLog log;
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    // The "C" locale knows no byte above 0x7F, whatever it would mean in UTF-8.
    for (const char* narrow : kBeyondTheLastCodePoint) ExpectRefused(Widen(narrow, log));
    ExpectRefused(Widen("\xF4\x8F\xBF\xBF", log));
    const Widened ascii = Widen("a~\x7F", log);
    EXPECT_EQ(ascii.measured, "3");
    EXPECT_EQ(ascii.converted, L"a~\x7F");
    EXPECT_EQ(ascii.wrapped, L"a~\x7F");
    EXPECT_EQ(ascii.built, L"a~\x7F");
    EXPECT_EQ(ascii.interned, L"a~\x7F");
    EXPECT_THAT(ascii.reports, testing::IsEmpty());
}

}  // namespace
}  // namespace VEK::Objects
