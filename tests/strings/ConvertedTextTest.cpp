#include "vek/strings/ConvertedText.h"

#include <gmock/gmock.h>

#include <climits>
#include <string>

#include "TextFixtures.h"
#include "support/ErrorLog.h"
#include "vek/os/Text.h"
#include "vek/strings/StringBuilder.h"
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

}  // namespace
}  // namespace VEK::Objects
