// Conversions between narrow and wide text, and the wide formatting functions, in locales of many
// charmaps, with the C library as the oracle, on arrays that end where readable memory ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/BuiltLocales.h"
#include "support/MemoryFault.h"
#include "vek/os/Format.h"
#include "vek/os/Text.h"
#include "vek/platform/Locale.h"
#include "vek/strings/ConvertedText.h"
#include "vek/strings/StringBuilder.h"

// The C library keeps a few bytes for each locale that it loads from the folder that LOCPATH
// names, and never frees them.
extern "C" [[gnu::visibility("default"), gnu::used]] const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}

namespace VEK::OS {
namespace {

using Objects::Testing::MemoryFaultTrap;

constexpr size_t kFailed = static_cast<size_t>(-1);

/// The charmaps scanned in every build, through 3-byte arrays too, among them those in which the
/// conversions once faulted, hung or lost characters.
const std::vector<std::string> kCharmaps = {
    "GB18030",        "EUC-KR", "EUC-TW",     "BIG5-HKSCS", "EUC-JISX0213",
    "SHIFT_JISX0213", "CP949",  "TCVN5712-1", "EUC-JP",     "SHIFT_JIS"};

// clang-format off
/// Every other charmap that the C library ships, scanned through every 1- and 2-byte array where
/// no sanitizer, which is many times slower, slows the scan. Left out: UTF-8, as the system's own
/// C.UTF-8 is scanned; and those of which `localedef` makes no locale, even told to go on after
/// errors, as they lack a character that every locale must have: BRF and ISO_11548-1 the space;
/// ISO_8859-1,GL, JIS_C6220-1969-JP, JIS_C6229-1984-A, JIS_C6229-1984-HAND and JIS_C6229-1984-KANA
/// a space at the space's place; EBCDIC-IS-FRISS, INIS-8, ISO_10646, ISO_5427-EXT, ISO_5428,
/// JIS_C6229-1984-B-ADD, JIS_C6229-1984-HAND-ADD, NATS-DANO-ADD and NATS-SEFI-ADD the digits;
/// EBCDIC-PT and MAC-CENTRALEUROPE, whose heads `localedef` cannot read, the digits too. Left out
/// too, as the C library loads no locale named for them: IBM1162 and SAMI-WS2, whose charmaps
/// name another code set (IBM1133 and WIN-SAMI-2).
const std::vector<std::string> kMoreCharmaps = {
    "ANSI_X3.110-1983", "ANSI_X3.4-1968", "ARMSCII-8", "ASMO_449", "BIG5", "BS_4730", "BS_VIEWDATA",
    "CP10007", "CP1125", "CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255", "CP1256",
    "CP1257", "CP1258", "CP737", "CP770", "CP771", "CP772", "CP773", "CP774", "CP775",
    "CSA_Z243.4-1985-1", "CSA_Z243.4-1985-2", "CSA_Z243.4-1985-GR", "CSN_369103", "CWI", "DEC-MCS",
    "DIN_66003", "DS_2089", "EBCDIC-AT-DE", "EBCDIC-AT-DE-A", "EBCDIC-CA-FR", "EBCDIC-DK-NO",
    "EBCDIC-DK-NO-A", "EBCDIC-ES", "EBCDIC-ES-A", "EBCDIC-ES-S", "EBCDIC-FI-SE", "EBCDIC-FI-SE-A",
    "EBCDIC-FR", "EBCDIC-IT", "EBCDIC-UK", "EBCDIC-US", "ECMA-CYRILLIC", "ES", "ES2", "EUC-JP-MS",
    "GB2312", "GBK", "GB_1988-80", "GEORGIAN-ACADEMY", "GEORGIAN-PS", "GOST_19768-74",
    "GREEK-CCITT", "GREEK7", "GREEK7-OLD", "HP-GREEK8", "HP-ROMAN8", "HP-ROMAN9", "HP-THAI8",
    "HP-TURKISH8", "IBM037", "IBM038", "IBM1004", "IBM1026", "IBM1047", "IBM1124", "IBM1129",
    "IBM1132", "IBM1133", "IBM1160", "IBM1161", "IBM1163", "IBM1164", "IBM256", "IBM273", "IBM274",
    "IBM275", "IBM277", "IBM278", "IBM280", "IBM281", "IBM284", "IBM285", "IBM290", "IBM297",
    "IBM420", "IBM423", "IBM424", "IBM437", "IBM500", "IBM850", "IBM851", "IBM852", "IBM855",
    "IBM856", "IBM857", "IBM858", "IBM860", "IBM861", "IBM862", "IBM863", "IBM864", "IBM865",
    "IBM866", "IBM866NAV", "IBM868", "IBM869", "IBM870", "IBM871", "IBM874", "IBM875", "IBM880",
    "IBM891", "IBM903", "IBM904", "IBM905", "IBM918", "IBM922", "IEC_P27-1", "INIS",
    "INIS-CYRILLIC", "INVARIANT", "ISIRI-3342", "ISO-8859-1", "ISO-8859-10", "ISO-8859-11",
    "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16", "ISO-8859-2", "ISO-8859-3",
    "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7", "ISO-8859-8", "ISO-8859-9",
    "ISO-8859-9E", "ISO-IR-197", "ISO-IR-209", "ISO-IR-90", "ISO_10367-BOX", "ISO_2033-1983",
    "ISO_5427", "ISO_646.BASIC", "ISO_646.IRV", "ISO_6937", "ISO_6937-2-25", "ISO_6937-2-ADD",
    "ISO_8859-SUPP", "IT", "JIS_C6220-1969-RO", "JIS_C6229-1984-B", "JIS_X0201", "JOHAB",
    "JUS_I.B1.002", "JUS_I.B1.003-MAC", "JUS_I.B1.003-SERB", "KOI-8", "KOI8-R", "KOI8-RU", "KOI8-T",
    "KOI8-U", "KSC5636", "LATIN-GREEK", "LATIN-GREEK-1", "MAC-CYRILLIC", "MAC-IS", "MAC-SAMI",
    "MAC-UK", "MACINTOSH", "MIK", "MSZ_7795.3", "NATS-DANO", "NATS-SEFI", "NC_NC00-10", "NEXTSTEP",
    "NF_Z_62-010", "NF_Z_62-010_1973", "NS_4551-1", "NS_4551-2", "PT", "PT154", "PT2", "RK1048",
    "SAMI", "SEN_850200_B", "SEN_850200_C", "T.101-G2", "T.61-7BIT", "T.61-8BIT", "TIS-620",
    "TSCII", "VIDEOTEX-SUPPL", "VISCII", "WINDOWS-31J"};
// clang-format on

/// Every 1- and 2-byte array with no zero byte, and `sampled` 3-byte ones of a fixed sample,
/// among them the arrays that once made the conversions fault, hang or lose characters. Under a
/// sanitizer, which is many times slower, a fixed part of them.
std::vector<std::string> Arrays(size_t sampled) {
    const size_t stride = VEK_SANITIZED ? 11 : 1;
    std::vector<std::string> arrays = {"\x81\x30\x61", "\x61\x62\xC9", "\x8E\xA1\x41",
                                       "\xA4\xF7x",    "\x82\xF5x",    "abc"};
    for (unsigned a = 1; a < 256; ++a) arrays.push_back({static_cast<char>(a)});
    for (size_t pair = 0; pair < size_t{255} * 255; pair += stride) {
        arrays.push_back({static_cast<char>(pair / 255 + 1), static_cast<char>(pair % 255 + 1)});
    }
    std::mt19937 random(32);
    for (size_t i = 0; i < sampled; ++i) {
        arrays.push_back({static_cast<char>(0x80 + random() % 128),
                          static_cast<char>(random() % 255 + 1),
                          static_cast<char>(random() % 255 + 1)});
    }
    return arrays;
}

/// One array at a time, placed so that its last unit ends where readable memory ends, wherever a
/// fault can be trapped.
template <class Char>
class GuardedArray {
public:
    GuardedArray() {
        mPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* const pages =
            mmap(nullptr, 2 * mPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) return;
        mPages = static_cast<char*>(pages);
        if (MemoryFaultTrap::kCanTrap && mprotect(mPages + mPage, mPage, PROT_NONE) != 0) {
            mPages = nullptr;
        }
    }
    ~GuardedArray() {
        if (mPages) munmap(mPages, 2 * mPage);
    }
    GuardedArray(const GuardedArray&) = delete;
    GuardedArray& operator=(const GuardedArray&) = delete;

    bool IsReady() const { return mPages != nullptr; }

    const Char* Place(std::basic_string_view<Char> units) {
        Char* const start = reinterpret_cast<Char*>(mPages + mPage) - units.size();
        std::ranges::copy(units, start);
        return start;
    }

private:
    size_t mPage = 0;
    char* mPages = nullptr;
};

/// UTF-32 characters as code units, with a surrogate pair for each beyond U+FFFF.
std::wstring AsUnits(std::wstring_view characters) {
    std::wstring units;
    for (const wchar_t character : characters) {
        const auto codePoint = static_cast<char32_t>(character);
        if (codePoint <= 0xFFFF) {
            units += character;
        } else {
            units += static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            units += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
        }
    }
    return units;
}

/// What the C library makes of the bytes with a terminator after them, held to the rules that
/// every conversion keeps: a sequence that the terminator cuts is no character (the C library
/// drops some silently), and neither is a value beyond U+10FFFF.
struct Decoding {
    bool valid = false;
    bool passedOver = false;  // the C library's own functions disagree on the bytes
    std::wstring characters;  // UTF-32, as the C library gives them
    std::wstring units;
};

/// In TSCII one byte gives up to four characters.
constexpr size_t kMostCharactersOfAByte = 4;

Decoding AsTheCLibraryDecodes(const std::string& bytes) {
    Decoding decoding;
    const size_t room = kMostCharactersOfAByte * bytes.size() + 1;
    std::wstring units(room + 1, L'?');
    wchar_t* const characters = units.data() + 1;
    std::mbstate_t state{};
    const char* at = bytes.c_str();
    const size_t count = std::mbsrtowcs(characters, &at, room, &state);
    if (count == kFailed) return decoding;
    // A byte that decodes into the null character (0x80 in ISIRI-3342) ends the text for the C
    // library's bounded conversion, which stops there as at the terminator, and not for its
    // others.
    if (std::wstring_view(characters, count).find(L'\0') != std::wstring_view::npos) {
        decoding.passedOver = true;
        return decoding;
    }

    // The C library's own word on whether the bytes end in a character that they cut: given every
    // byte that is left, a step answers -2. (A step that gives a code's second character takes no
    // byte, and some decoders keep giving it; the steps are few.)
    std::mbstate_t end{};
    for (size_t at = 0, steps = 0; at < bytes.size() && steps < 8; ++steps) {
        wchar_t character = 0;
        const size_t length = std::mbrtowc(&character, &bytes[at], bytes.size() - at, &end);
        if (length == static_cast<size_t>(-2)) return decoding;
        if (length == kFailed) break;
        at += length;
    }
    decoding.characters.assign(characters, count);
    if (std::ranges::any_of(decoding.characters, [](wchar_t c) { return c > 0x10FFFF; })) {
        return decoding;
    }
    decoding.units = AsUnits(decoding.characters);
    decoding.valid = true;
    return decoding;
}

int PrintThroughList(wchar_t* buffer, size_t size, const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int count = vswprintf_s(buffer, size, format, arguments);
    va_end(arguments);
    return count;
}

struct Printed {
    int count = 0;
    std::wstring text;
    bool operator==(const Printed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Printed& printed) {
    out << printed.count << " \"";
    for (const wchar_t unit : printed.text) out << std::hex << static_cast<unsigned>(unit) << ' ';
    return out << '"';
}

/// The C library's wide output of `format`, where a value beyond U+10FFFF refuses the call.
template <class... Args>
Printed AsTheCLibraryPrints(const wchar_t* format, Args... args) {
    wchar_t text[64];
    const int count = std::swprintf(text, 64, format, args...);
    if (count < 0) return {-1, L""};
    const std::wstring_view written(text, static_cast<size_t>(count));
    if (std::ranges::any_of(written, [](wchar_t c) { return c > 0x10FFFF; })) return {-1, L""};
    return {count, std::wstring(written)};
}

class EveryLocale : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> charmaps = kCharmaps;
        if (!VEK_SANITIZED) {
            charmaps.insert(charmaps.end(), kMoreCharmaps.begin(), kMoreCharmaps.end());
        }
        sBuilt = std::make_unique<Objects::Testing::BuiltLocales>(charmaps);
    }
    static void TearDownTestSuite() { sBuilt.reset(); }

    /// Runs `scan` in each built locale and in C.UTF-8, with that locale current and the arrays to
    /// scan there.
    template <class Scan>
    void InEveryLocale(Scan scan) {
        ASSERT_TRUE(sBuilt->Built()) << "localedef failed";
        std::vector<std::pair<std::string, const std::vector<std::string>*>> locales;
        for (const std::string& charmap : kCharmaps) locales.push_back({"C." + charmap, &mArrays});
        locales.push_back({"C.UTF-8", &mArrays});
        for (const std::string& charmap : kMoreCharmaps) {
            if (!VEK_SANITIZED) locales.push_back({"C." + charmap, &mShortArrays});
        }
        for (const auto& [name, arrays] : locales) {
            SCOPED_TRACE(name);
            const std::unique_ptr<Platform::Locale, void (*)(LocaleHandle)> locale{
                new_locale(LC_ALL, name.c_str()), free_locale};
            ASSERT_NE(locale, nullptr);
            const Platform::ScopedLocale scope(locale.get());
            scan(locale.get(), *arrays);
        }
    }

    static inline std::unique_ptr<Objects::Testing::BuiltLocales> sBuilt;
    const std::vector<std::string> mArrays = Arrays(VEK_SANITIZED ? 600 : 6'000);
    const std::vector<std::string> mShortArrays = Arrays(0);
    GuardedArray<char> mGuarded;
    MemoryFaultTrap mTrap;
};

std::string Hex(const std::string& bytes) {
    std::string hex;
    for (const char byte : bytes) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        hex += kDigits[static_cast<unsigned char>(byte) >> 4];
        hex += kDigits[byte & 15];
        hex += ' ';
    }
    return hex;
}

// Into wide text every function gives what the C library gives, reads no byte that the C library
// would not read for the same call, and gives up neither a character that a code stands for, nor
// one that a decoder answers late.
TEST_F(EveryLocale, NarrowTextConvertsIntoWideTextAsTheCLibraryConvertsIt) {
    ASSERT_TRUE(mGuarded.IsReady());
    InEveryLocale([&](LocaleHandle, const std::vector<std::string>& arrays) {
        for (const std::string& bytes : arrays) {
            const Decoding expected = AsTheCLibraryDecodes(bytes);
            if (expected.passedOver) continue;
            const auto failure = [&] { return "at " + Hex(bytes); };

            // Measured within its bytes, which need no terminator.
            const char* array = mGuarded.Place(bytes);
            size_t measured = 0;
            int answer = 0;
            ASSERT_TRUE(mTrap.StaysWithin([&] {
                answer = mbstowcslen(&measured, array, bytes.size());
            })) << failure();
            ASSERT_EQ(answer, expected.valid ? 0 : -1) << failure();
            ASSERT_EQ(measured, expected.valid ? expected.units.size() : SIZE_MAX) << failure();

            // Converted under a count that ends within the text: wherever the C library reads no
            // further than the array for as many characters, nor does this.
            const size_t count =
                expected.valid ? expected.units.size() : kMostCharactersOfAByte * bytes.size();
            const bool theCLibraryStays = mTrap.StaysWithin([&] {
                wchar_t ignored[17] = {L'?'};
                std::mbstate_t state{};
                const char* at = array;
                std::mbsrtowcs(ignored + 1, &at, count, &state);
            });
            wchar_t dst[16];
            size_t converted = 99;
            if (theCLibraryStays) {
                ASSERT_TRUE(mTrap.StaysWithin([&] {
                    answer = mbstowcs(&converted, dst, 16, array, count);
                })) << failure();
                ASSERT_EQ(answer, expected.valid ? 0 : EILSEQ) << failure();
                ASSERT_EQ(dst, expected.units) << failure();
            }

            // Terminated text is read no further than its terminator.
            const std::string withTerminator = bytes + '\0';
            const char* const text = mGuarded.Place(withTerminator);
            ASSERT_TRUE(mTrap.StaysWithin([&] {
                answer = mbstowcs(&converted, dst, 16, text, kTruncate);
            })) << failure();
            ASSERT_EQ(answer, expected.valid ? 0 : EILSEQ) << failure();
            ASSERT_EQ(dst, expected.units) << failure();
            ASSERT_EQ(converted, expected.valid ? expected.units.size() + 1 : 0) << failure();
            EXPECT_EQ(mbstowcs(&converted, nullptr, 0, text, 0), expected.valid ? 0 : EILSEQ);
            if (expected.valid) {
                EXPECT_EQ(converted, expected.units.size() + 1) << failure();
                // A room of one unit: the first character if it fits, and whether more follows.
                const std::wstring first = expected.units.substr(0, 1);
                const bool fits = first.empty() || first[0] < 0xD800 || first[0] > 0xDBFF;
                EXPECT_EQ(mbstowcs(&converted, dst, 2, text, kTruncate),
                          expected.units.size() > 1 ? kTruncated : 0)
                    << failure();
                EXPECT_EQ(dst, fits ? first : L"") << failure();
            }

            const Objects::NarrowToWideText wide(text);
            ASSERT_EQ(wide.Text() ? std::wstring(wide.Text()) : L"(null)",
                      expected.valid ? expected.units : L"(null)")
                << failure();
            ASSERT_EQ(wide.IsMalformed(), !expected.valid) << failure();
            if (expected.valid) {
                Objects::StringBuilder builder;
                builder.Add(text);
                ASSERT_EQ(std::wstring(builder.Buffer()), expected.units) << failure();
            }
        }
    });
}

/// Whether every answer is the oracle's; a matcher would take longer than the calls.
testing::AssertionResult AllAre(const std::vector<Printed>& printed, const Printed& oracle) {
    for (const Printed& one : printed) {
        if (one != oracle) {
            return testing::AssertionFailure() << one << " where the C library gives " << oracle;
        }
    }
    return testing::AssertionSuccess();
}

/// What the C library writes for the UTF-32 `characters`, its encoder flushed by the terminator.
std::string AsTheCLibraryEncodes(const std::wstring& characters) {
    std::string bytes(MB_LEN_MAX * (characters.size() + 1), '\0');
    const size_t length = std::wcstombs(bytes.data(), characters.c_str(), bytes.size());
    return length == kFailed ? "(null)" : bytes.substr(0, length);
}

// A long text goes in by pieces, which a character may straddle, and which end nowhere near the
// text's end.
TEST_F(EveryLocale, LongTextConvertsIntoWideTextAsTheCLibraryConvertsIt) {
    InEveryLocale([&](LocaleHandle, const std::vector<std::string>& arrays) {
        std::string whole;
        for (const std::string& bytes : arrays) {
            if (whole.size() < 3000 && AsTheCLibraryDecodes(bytes).valid) whole += bytes;
        }
        for (const size_t length : {33, 64, 65, 66, 67, 100, 1023, 1024, 1025, 1089, 1090, 3000}) {
            const std::string bytes = whole.substr(0, length);
            SCOPED_TRACE(length);
            const Decoding expected = AsTheCLibraryDecodes(bytes);
            size_t measured = 0;
            EXPECT_EQ(mbstowcslen(&measured, bytes.c_str(), bytes.size()), expected.valid ? 0 : -1);
            const Objects::NarrowToWideText wide(bytes.c_str());
            EXPECT_EQ(wide.Text() ? std::wstring(wide.Text()) : L"(null)",
                      expected.valid ? expected.units : L"(null)");
            std::wstring converted(kMostCharactersOfAByte * bytes.size() + 1, L'?');
            EXPECT_EQ(
                mbstowcs(nullptr, converted.data(), converted.size(), bytes.c_str(), kTruncate),
                expected.valid ? 0 : EILSEQ);
            EXPECT_EQ(converted.c_str(), expected.valid ? expected.units : L"");
            if (expected.valid) {
                const Objects::WideToNarrowText narrow(wide.Text());
                EXPECT_EQ(narrow.Text() ? std::string(narrow.Text()) : "(null)",
                          AsTheCLibraryEncodes(expected.characters));
            }
        }
    });
}

/// The answers of every wide formatting function, each with the text that it left, or nothing
/// where one read memory that is not there.
template <class... Args>
std::vector<Printed> ThroughEveryWideFunction(MemoryFaultTrap& trap, LocaleHandle locale,
                                              const wchar_t* format, Args... args) {
    std::vector<Printed> printed;
    wchar_t text[64];
    const auto record = [&](auto call) {
        int count = 0;
        if (trap.StaysWithin([&] { count = call(); })) {
            printed.push_back({count, text});
        } else {
            printed.push_back({-2, L"a read past the array"});
        }
    };
    record([&] { return swprintf_s(text, 64, format, args...); });
    record([&] { return PrintThroughList(text, 64, format, args...); });
    record([&] { return swprintf_s_l(text, 64, locale, format, args...); });
    return printed;
}

template <class... Args>
std::vector<Printed> ThroughSwprintf(MemoryFaultTrap& trap, const wchar_t* format, Args... args) {
    wchar_t text[64];
    int count = 0;
    if (!trap.StaysWithin([&] { count = swprintf_s(text, 64, format, args...); })) {
        return {{-2, L"a read past the array"}};
    }
    return {{count, text}};
}

// A narrow argument of a wide format is converted as the C library converts it, and read as far
// as the C library reads it: under a precision, an array needs no terminator wherever the C
// library itself stays within it.
TEST_F(EveryLocale, WideFormatsReadNarrowTextAsTheCLibraryReadsIt) {
    ASSERT_TRUE(mGuarded.IsReady());
    InEveryLocale([&](LocaleHandle locale, const std::vector<std::string>& arrays) {
        for (const std::string& bytes : arrays) {
            const Decoding expected = AsTheCLibraryDecodes(bytes);
            if (expected.passedOver) continue;
            SCOPED_TRACE(Hex(bytes));

            const std::string withTerminator = bytes + '\0';
            const char* const text = mGuarded.Place(withTerminator);
            ASSERT_TRUE(AllAre(ThroughEveryWideFunction(mTrap, locale, L"%S|%hs", text, text),
                               AsTheCLibraryPrints(L"%s|%s", text, text)));

            const char* const array = mGuarded.Place(bytes);
            const size_t characters = expected.characters.size();
            for (const size_t precision : {characters, bytes.size()}) {
                if (precision == characters && characters == bytes.size() && precision != 0) {
                    continue;  // the same as the next
                }
                Printed oracle;
                if (!mTrap.StaysWithin([&] {
                        oracle = AsTheCLibraryPrints(L"%.*s", static_cast<int>(precision), array);
                    })) {
                    continue;  // the C library itself reads past the array
                }
                SCOPED_TRACE(precision);
                const int p = static_cast<int>(precision);
                ASSERT_TRUE(
                    AllAre(ThroughEveryWideFunction(mTrap, locale, L"%.*S", p, array), oracle));
                // The other spellings of the same conversion, through the function that all share.
                ASSERT_TRUE(AllAre(ThroughSwprintf(mTrap, L"%.*hs", p, array), oracle));
                const std::wstring written = L"%." + std::to_wstring(precision) + L"S";
                ASSERT_TRUE(AllAre(ThroughSwprintf(mTrap, written.c_str(), array), oracle));
                const Printed padded = AsTheCLibraryPrints(L"%-9.*s|", p, array);
                ASSERT_TRUE(AllAre(ThroughSwprintf(mTrap, L"%-9.*S|", p, array), padded));
            }
        }
    });
}

// Out of wide text every function gives the bytes that the C library gives, the bytes of a
// character that an encoder holds back for a combining mark included.
TEST_F(EveryLocale, WideTextConvertsIntoNarrowTextAsTheCLibraryConvertsIt) {
    GuardedArray<wchar_t> guarded;
    ASSERT_TRUE(guarded.IsReady());
    InEveryLocale([&](LocaleHandle, const std::vector<std::string>& arrays) {
        // What the arrays decode into, and every character of the first plane alone.
        std::vector<std::wstring> texts;
        for (const std::string& bytes : arrays) {
            const Decoding decoding = AsTheCLibraryDecodes(bytes);
            if (decoding.valid && !decoding.characters.empty()) {
                texts.push_back(decoding.characters);
            }
        }
        for (wchar_t c = 1; c < 0x10000; c += VEK_SANITIZED ? 7 : 1) {
            if (c < 0xD800 || c > 0xDFFF) texts.push_back({c});
        }
        for (const wchar_t c : {0x10000, 0x20000, 0x2A6A5, 0x10FFFF}) texts.push_back({c});

        for (const std::wstring& characters : texts) {
            const std::string expected = AsTheCLibraryEncodes(characters);
            const std::wstring units = AsUnits(characters);
            SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(characters[0])
                                            << " and " << characters.size() - 1 << " more");

            const wchar_t* const array = guarded.Place(units);
            size_t measured = 0;
            int answer = 0;
            ASSERT_TRUE(
                mTrap.StaysWithin([&] { answer = wcstombslen(&measured, array, units.size()); }));
            ASSERT_EQ(answer, expected == "(null)" ? -1 : 0);
            if (answer == 0) {
                ASSERT_EQ(measured, expected.size());
            }

            const Objects::WideToNarrowText narrow(units.c_str());
            ASSERT_EQ(narrow.Text() ? std::string(narrow.Text()) : "(null)", expected);
            if (narrow.Text()) {
                Objects::StringBuilderA builder;
                builder.Add(units.c_str());
                ASSERT_EQ(std::string(builder.Buffer()), expected);
            }
        }
    });
}

// The faults that once were, each in the shape of call that a host writes.
TEST_F(EveryLocale, KeepsEveryCharacterOfTheCasesThatOnceFailed) {
    const auto in = [](const char* charmap) {
        return std::unique_ptr<Platform::Locale, void (*)(LocaleHandle)>{
            new_locale(LC_ALL, (std::string("C.") + charmap).c_str()), free_locale};
    };
    ASSERT_TRUE(sBuilt->Built());
    wchar_t dst[8];
    size_t count = 0;
    {
        const auto locale = in("EUC-JISX0213");
        const Platform::ScopedLocale scope(locale.get());
        EXPECT_EQ(mbstowcslen(&count, "\xA4\xF7x", 3), 0);
        EXPECT_EQ(count, 3u);
        EXPECT_EQ(swprintf_s(dst, 8, L"%S", "\xA4\xF7x"), 3);
        EXPECT_STREQ(dst, L"\x304B\x309Ax");
        EXPECT_EQ(wcstombslen(&count, L"\x304B", 1), 0);
        EXPECT_EQ(count, 2u);
        EXPECT_STREQ(Objects::WideToNarrowText(L"a\x304B\x309A").Text(), "a\xA4\xF7");
    }
    {
        const auto locale = in("BIG5-HKSCS");
        const Platform::ScopedLocale scope(locale.get());
        EXPECT_EQ(mbstowcs(&count, dst, 8, "\x88\x62", kTruncate), 0);
        EXPECT_STREQ(dst, L"\x00CA\x0304");
    }
    {
        const auto locale = in("TCVN5712-1");
        const Platform::ScopedLocale scope(locale.get());
        EXPECT_EQ(mbstowcs(&count, dst, 8, "abc", kTruncate), 0);
        EXPECT_STREQ(dst, L"abc");
    }
    {
        const auto locale = in("GB18030");
        const Platform::ScopedLocale scope(locale.get());
        EXPECT_EQ(mbstowcs(&count, dst, 8, "a\x81\x30", kTruncate), EILSEQ) << "cut";
    }
    if (VEK_SANITIZED) return;  // the other charmaps are built only where no sanitizer runs
    {
        // Said to be of one byte a character, yet a letter waits for a combining mark.
        const auto locale = in("CP1255");
        const Platform::ScopedLocale scope(locale.get());
        EXPECT_EQ(mbstowcslen(&count, "\xE0", 1), 0);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(swprintf_s(dst, 8, L"%.1S", "\xE0"), 1);
        EXPECT_STREQ(dst, L"\x05D0");
    }
    {
        // Said to be of one byte a character, yet a diacritic byte goes with the next.
        const auto locale = in("ANSI_X3.110-1983");
        const Platform::ScopedLocale scope(locale.get());
        EXPECT_EQ(mbstowcslen(&count, "ab\xC9", 3), -1) << "cut";
    }
    {
        // One byte gives four characters, a long text more than a call's room.
        const auto locale = in("TSCII");
        const Platform::ScopedLocale scope(locale.get());
        const std::string text(2000, '\x82');
        std::wstring expected(4 * text.size() + 1, L'?');
        expected.resize(std::mbstowcs(expected.data(), text.c_str(), expected.size()));
        ASSERT_EQ(expected.size(), 4 * text.size());
        // Room to spare, so that the text's end comes before the room's.
        std::wstring converted(2 * expected.size(), L'?');
        EXPECT_EQ(mbstowcs(&count, converted.data(), converted.size(), text.c_str(), kTruncate), 0);
        EXPECT_EQ(converted.c_str(), expected);
    }
}

}  // namespace
}  // namespace VEK::OS
