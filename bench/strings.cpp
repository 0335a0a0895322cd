/*
 * Compares the string code of the library with the C and C++ standard libraries or with loops
 * written by hand: interning, appending, comparing, finding, converting to UTF-8, assigning,
 * padding, naming files and splitting. A Goal joins a benchmark and its reference by name, and the
 * name has to match the registered one exactly, or the goal is reported as not run. The shared
 * texts are constants built from fixed seeds or fixed pieces before main, in the order in which
 * they are defined, so a constant may only use those above it.
 */
#include <locale.h>
#include <strings.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "support/Goals.h"
#include "vek/os/Files.h"
#include "vek/platform/Unicode.h"
#include "vek/strings/Intern.h"
#include "vek/strings/KString.h"
#include "vek/strings/StringBuilder.h"
#include "vek/strings/TokenizeString.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

// Every call starts from the same seed, so equal arguments give equal words. Lengths include both
// ends: 10 and 30 give 10 + random() % 21, that is 10 to 30. `shortest` must not exceed `longest`,
// since the unsigned difference would wrap.
std::vector<std::wstring> RandomWords(size_t count, size_t shortest, size_t longest) {
    std::mt19937 random(1);
    std::vector<std::wstring> words(count);
    for (std::wstring& word : words) {
        word.resize(shortest + random() % (longest - shortest + 1));
        std::ranges::generate(word, [&] { return static_cast<wchar_t>('a' + random() % 26); });
    }
    return words;
}

const std::vector<std::wstring> kNames = RandomWords(10'000, 10, 30);
const std::vector<std::wstring> kShortTexts = RandomWords(1000, 2, 12);

template <class Find>
void FindEveryName(benchmark::State& state, Find find) {
    for (auto _ : state) {
        for (const std::wstring& name : kNames) benchmark::DoNotOptimize(find(name.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(kNames));
}

void InternHit(benchmark::State& state) {
    // Fills the table before the timed loop, so that every timed call finds its text. With 8
    // threads each thread runs this loop too.
    for (const std::wstring& name : kNames) Intern(name.c_str());
    FindEveryName(state, [](const wchar_t* name) { return Intern(name); });
}
BENCHMARK(InternHit)->UseRealTime();
// Counts by wall time, since the goal asks how many lookups the threads finish together.
BENCHMARK(InternHit)->UseRealTime()->Threads(8);

void UnorderedSetHit(benchmark::State& state) {
    // Like the table, the set holds copies of the texts that it is asked for.
    const std::vector<std::wstring> copies = kNames;
    // The views point into `copies`, which must outlive the set and stay unchanged. Its buffers
    // differ from those of kNames, so a hit has to compare the characters.
    const std::unordered_set<std::wstring_view> set(copies.begin(), copies.end());
    // The result of `find` may be dereferenced only because every name asked for is in the set.
    FindEveryName(state, [&](const wchar_t* name) { return &*set.find(name); });
}
BENCHMARK(UnorderedSetHit)->UseRealTime();

const Goal kInternHit("interning a known text", "InternHit", Goal::kTimeAtMost, 1.0,
                      "UnorderedSetHit");
// With 20 ns a lookup on one thread, 8 threads must finish one every 4 ns of wall time or less, as
// 20 / 4 = 5.
const Goal kInternScaling("interning known texts on 8 threads", "InternHit/threads:8",
                          Goal::kThroughputAtLeast, 5.0, "InternHit");

template <class Text>
void AppendShortTexts(benchmark::State& state) {
    for (auto _ : state) {
        // A new text each time, so its growth from empty is part of what is measured.
        Text text;
        for (const std::wstring& piece : kShortTexts) text += piece.c_str();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(kShortTexts));
}
BENCHMARK(AppendShortTexts<StringBuilder>)->Name("BuilderAppend");
BENCHMARK(AppendShortTexts<std::wstring>)->Name("StandardStringAppend");

const Goal kAppend("appending short texts to a builder", "BuilderAppend", Goal::kTimeAtMost, 1.2,
                   "StandardStringAppend");

// Value strings and the Unicode helpers against their twins in the C and C++ libraries, on 1 KiB
// of text.

constexpr size_t kKiB = 1024;

/// 1 KiB of letters that the C locale folds, in mixed case.
std::string MixedCase(size_t length) {
    std::mt19937 random(2);
    std::string text(length, 'a');
    for (char& c : text) c = static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 26);
    return text;
}

const std::string kNarrowKiB = MixedCase(kKiB);
// Widens letter by letter, which keeps the text because it is ASCII throughout. It must stay below
// kNarrowKiB, from which it is built.
const std::wstring kWideKiB(kNarrowKiB.begin(), kNarrowKiB.end());
/// Letters, and characters of two, three and four bytes in UTF-8, the last as surrogate pairs or
/// as whole code points, which the C library takes.
std::wstring UnicodeText(std::wstring_view pieces) {
    std::wstring text;
    while (text.size() < kKiB) text += pieces;
    // Whole pieces are added until there are at least 1024 units, so no character is cut and the
    // text may run a little over.
    return text;
}
// Ten units a piece, the pair counting as two: 103 pieces, 1030 units.
const std::wstring kPairedKiB = UnicodeText(L"abc\x3B1\x20AC\xD83D\xDE00xyz");
// Nine units a piece where wchar_t has 32 bits: 114 pieces, 1026 units.
const std::wstring kUnicodeKiB = UnicodeText(L"abc\x3B1\x20AC\U0001F600xyz");

template <class Compare>
void CompareEqualTexts(benchmark::State& state, Compare compare) {
    // Equal texts are the longest case for a comparison, as no difference lets it stop early. No
    // items are counted, so the time is that of one whole comparison.
    for (auto _ : state) benchmark::DoNotOptimize(compare());
}

void KStringACompareNoCase(benchmark::State& state) {
    const KStringA text(kNarrowKiB.c_str());
    const std::string same = kNarrowKiB;
    CompareEqualTexts(state, [&] { return text.CompareNoCase(same.c_str()); });
}
BENCHMARK(KStringACompareNoCase);

void StrCaseCmp(benchmark::State& state) {
    const std::string text = kNarrowKiB;
    const std::string same = kNarrowKiB;
    CompareEqualTexts(state, [&] { return strcasecmp(text.c_str(), same.c_str()); });
}
BENCHMARK(StrCaseCmp);

void KStringEqual(benchmark::State& state) {
    const KString text(kWideKiB.c_str());
    const KString same(kWideKiB.c_str());
    CompareEqualTexts(state, [&] { return text == same; });
}
BENCHMARK(KStringEqual);

void StandardStringEqual(benchmark::State& state) {
    const std::wstring text = kWideKiB;
    const std::wstring same = kWideKiB;
    CompareEqualTexts(state, [&] { return text == same; });
}
BENCHMARK(StandardStringEqual);

void KStringCompare(benchmark::State& state) {
    const KString text(kWideKiB.c_str());
    const std::wstring same = kWideKiB;
    CompareEqualTexts(state, [&] { return text.Compare(same.c_str()); });
}
BENCHMARK(KStringCompare);

void WcsCmp(benchmark::State& state) {
    const std::wstring text = kWideKiB;
    const std::wstring same = kWideKiB;
    // Takes bare pointers and so has to look for the terminator as it goes, where the == of
    // std::wstring knows both lengths.
    CompareEqualTexts(state, [&] { return std::wcscmp(text.c_str(), same.c_str()); });
}
BENCHMARK(WcsCmp);

const Goal kCompareNoCase("KStringA::CompareNoCase of equal texts, 1 KiB", "KStringACompareNoCase",
                          Goal::kTimeAtMost, 1.5, "StrCaseCmp");
const Goal kStringEqual("KString == of equal texts, 1 KiB", "KStringEqual", Goal::kTimeAtMost, 1.5,
                        "StandardStringEqual");
const Goal kCompare("KString::Compare of equal texts, 1 KiB", "KStringCompare", Goal::kTimeAtMost,
                    1.5, "WcsCmp");

/// The text is made of letters, so "0123" is nowhere in it.
void KStringFindAbsent(benchmark::State& state) {
    const KString text(kWideKiB.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(text.Find(L"0123"));
}
BENCHMARK(KStringFindAbsent);

void StandardStringFindAbsent(benchmark::State& state) {
    const std::wstring text = kWideKiB;
    for (auto _ : state) benchmark::DoNotOptimize(text.find(L"0123"));
}
BENCHMARK(StandardStringFindAbsent);

const Goal kFindAbsent("KString::Find of an absent text, 1 KiB", "KStringFindAbsent",
                       Goal::kTimeAtMost, 1.5, "StandardStringFindAbsent");

void TakeCodePoints(benchmark::State& state) {
    for (auto _ : state) {
        char32_t sum = 0;
        for (std::wstring_view rest = kPairedKiB; !rest.empty();) {
            // Each call must take at least one unit off `rest`, or the loop would not end. Adding
            // to `sum` puts every code point to use.
            sum += Platform::TakeCodePoint(rest);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(TakeCodePoints);

/// The same code points as a host would join the pairs itself.
void JoinPairsByHand(benchmark::State& state) {
    for (auto _ : state) {
        char32_t sum = 0;
        const std::wstring& text = kPairedKiB;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto unit = static_cast<char32_t>(text[i]);
            // The bound on i + 1 is tested before text[i + 1] is read, so a high surrogate at the
            // very end counts as a unit by itself.
            const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() &&
                              text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            // For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. `++i` steps over
            // the low half, so that it is not added again.
            sum += pair ? 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00) : unit;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(JoinPairsByHand);

/// Into a room of three bytes a unit, as for the longest UTF-8 of any text.
void WideToUtf8(benchmark::State& state) {
    std::string out(3 * kUnicodeKiB.size(), '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(Platform::WideToUtf8(kUnicodeKiB, out.data(), out.size()));
        // Makes the compiler assume that the bytes in `out` are read, so that it cannot drop the
        // writes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WideToUtf8);

void KStringToUtf8(benchmark::State& state) {
    const KString text(kUnicodeKiB.c_str());
    std::string out(text.GetUTF8Len(), '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.ToUTF8(out.data(), out.size()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(KStringToUtf8);

void WcsToMbs(benchmark::State& state) {
    const char* const previous = std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::string kept = previous ? previous : "C";
    std::string out(3 * kUnicodeKiB.size() + 1, '\0');
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::wcstombs(out.data(), kUnicodeKiB.c_str(), out.size()));
        benchmark::ClobberMemory();
    }
    std::setlocale(LC_CTYPE, kept.c_str());
}
BENCHMARK(WcsToMbs);

const Goal kTakeCodePoint("TakeCodePoint over a text, 1 KiB", "TakeCodePoints", Goal::kTimeAtMost,
                          1.5, "JoinPairsByHand");
const Goal kWideToUtf8("WideToUtf8, 1 KiB", "WideToUtf8", Goal::kTimeAtMost, 1.5, "WcsToMbs");
const Goal kToUtf8("KString::ToUTF8 into the room that it needs, 1 KiB", "KStringToUtf8",
                   Goal::kTimeAtMost, 1.5, "WcsToMbs");

/// Each assignment replaces a text of the same length.
template <class Text>
void AssignSameLength(benchmark::State& state) {
    // As long as kWideKiB but with other characters, so neither assignment leaves the text as it
    // was.
    const std::wstring other(kKiB, L'x');
    const Text first(kWideKiB.c_str());
    const Text second(other.c_str());
    Text text(kWideKiB.c_str());
    for (auto _ : state) {
        text = second;
        text = first;
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(AssignSameLength<KString>)->Name("KStringAssign");
BENCHMARK(AssignSameLength<std::wstring>)->Name("StandardStringAssign");

/// The last "xyz" of the text, turned into "XYZ" and back.
void KStringReplaceSameLength(benchmark::State& state) {
    KString text(kUnicodeKiB.c_str());
    // Of 1026 units, the last piece starts at 1017 and its "xyz" at 1023. Searching from 1018
    // passes over the "xyz" of the piece before, which ends at 1016, and finds only the last.
    const size_t start = kUnicodeKiB.size() - 8;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.FindAndReplace(L"xyz", L"XYZ", start));
        benchmark::DoNotOptimize(text.FindAndReplace(L"XYZ", L"xyz", start));
    }
}
BENCHMARK(KStringReplaceSameLength);

void StandardStringReplaceSameLength(benchmark::State& state) {
    std::wstring text = kUnicodeKiB;
    const size_t start = kUnicodeKiB.size() - 8;
    const auto replace = [&](const wchar_t* find, const wchar_t* replacement) {
        const size_t found = text.find(find, start);
        // `replace` throws for a position past the end, so npos must not reach it. The 3 is the
        // length of "xyz" and "XYZ".
        if (found != text.npos) text.replace(found, 3, replacement);
        return found != text.npos;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(replace(L"xyz", L"XYZ"));
        benchmark::DoNotOptimize(replace(L"XYZ", L"xyz"));
    }
}
BENCHMARK(StandardStringReplaceSameLength);

void KStringPad(benchmark::State& state) {
    const KString text(kWideKiB.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(text.Pad(KString::PadBoth, 2 * kKiB, L' '));
}
BENCHMARK(KStringPad);

void StandardStringPad(benchmark::State& state) {
    const std::wstring text = kWideKiB;
    for (auto _ : state) {
        // Half of the fill goes in front, rounded down, and the rest behind: 1024 units get 512
        // and 512. The text must not be longer than 2048, or the unsigned difference would wrap.
        const size_t before = (2 * kKiB - text.size()) / 2;
        std::wstring padded;
        padded.reserve(2 * kKiB);
        padded.append(before, L' ').append(text).append(2 * kKiB - before - text.size(), L' ');
        benchmark::DoNotOptimize(padded);
    }
}
BENCHMARK(StandardStringPad);

const Goal kAssign("KString assignment of a text of the same length, 1 KiB", "KStringAssign",
                   Goal::kTimeAtMost, 1.5, "StandardStringAssign");
const Goal kReplace("KString::FindAndReplace of the same length, 1 KiB", "KStringReplaceSameLength",
                    Goal::kTimeAtMost, 1.5, "StandardStringReplaceSameLength");
const Goal kPad("KString::Pad of 1 KiB to 2 KiB", "KStringPad", Goal::kTimeAtMost, 1.5,
                "StandardStringPad");

// Names for the system: a wide path made UTF-8, and a temporary name, each against the C library.

/// A path of `state.range(0)` characters, mostly ASCII as paths are, with a few beyond it.
std::wstring PathText(size_t length) {
    std::wstring text;
    while (text.size() < length) text += L"/folder/caf\u00E9-name";
    // Cuts the 17-character pieces to size: 16 characters end at "/folder/café-nam", still with
    // one character beyond ASCII and so 17 bytes in UTF-8; 1024 characters hold 60 of them and
    // take 1084 bytes.
    text.resize(length);
    return text;
}

void NativeNameOfPath(benchmark::State& state) {
    const std::wstring text = PathText(state.range(0));
    for (auto _ : state) {
        const Platform::NativeName name(text.c_str());
        benchmark::DoNotOptimize(name.Text());
    }
}
BENCHMARK(NativeNameOfPath)->Arg(16)->Arg(1024);

void WcstombsOfPath(benchmark::State& state) {
    const std::wstring text = PathText(state.range(0));
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const locale_t previous = uselocale(utf8);
    for (auto _ : state) {
        char bytes[Platform::NativeName::kCapacity];
        benchmark::DoNotOptimize(std::wcstombs(bytes, text.c_str(), sizeof bytes));
        benchmark::DoNotOptimize(bytes);
    }
    // The old locale goes back first, as a locale in use must not be freed.
    uselocale(previous);
    freelocale(utf8);
}
BENCHMARK(WcstombsOfPath)->Arg(16)->Arg(1024);

const Goal kNativeNameShort("a short wide name for the system", "NativeNameOfPath/16",
                            Goal::kTimeAtMost, 1.5, "WcstombsOfPath/16");
const Goal kNativeNameLong("a wide path of 1 KiB for the system", "NativeNameOfPath/1024",
                           Goal::kTimeAtMost, 1.5, "WcstombsOfPath/1024");

// Every name is freed with std::free, so `temporaryName` has to return memory from malloc, or
// null, which free ignores.
template <class TemporaryName>
void TakeTemporaryNames(benchmark::State& state, TemporaryName temporaryName) {
    for (auto _ : state) {
        char* const name = temporaryName("/tmp", "vek-bench-");
        benchmark::DoNotOptimize(name);
        std::free(name);
    }
}
void OurTemporaryName(benchmark::State& state) { TakeTemporaryNames(state, OS::tempnam); }
BENCHMARK(OurTemporaryName);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void LibraryTemporaryName(benchmark::State& state) { TakeTemporaryNames(state, ::tempnam); }
#pragma GCC diagnostic pop
BENCHMARK(LibraryTemporaryName);

const Goal kTemporaryName("a temporary name", "OurTemporaryName", Goal::kTimeAtMost, 1.5,
                          "LibraryTemporaryName");

// Numbers in the narrow builder, and splitting texts.

const std::vector<int> kNumbers = [] {
    std::mt19937 random(2);
    std::vector<int> numbers(1000);
    // Shifting by 0 to 30 bits spreads the numbers from one digit to ten, for example
    // 1,000,000,000 >> 20 = 953. The cast makes about half of them negative.
    for (int& number : numbers) number = static_cast<int>(random()) >> (random() % 31);
    return numbers;
}();

void NarrowBuilderAddInt(benchmark::State& state) {
    for (auto _ : state) {
        StringBuilderA text;
        for (const int number : kNumbers) text.Add(number);
        benchmark::DoNotOptimize(text.Buffer());
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(kNumbers));
}
BENCHMARK(NarrowBuilderAddInt);

void StandardAppendToString(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        // A thousand numbers need at least 1000 characters, so the string still grows beyond this
        // room while it is timed.
        text.reserve(256);
        for (const int number : kNumbers) text += std::to_string(number);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(kNumbers));
}
BENCHMARK(StandardAppendToString);

const Goal kAddInt("numbers in the narrow builder", "NarrowBuilderAddInt", Goal::kTimeAtMost, 1.5,
                   "StandardAppendToString");

/// Words of 2 to 90 characters, on both sides of a value string's inline room, split by ", ".
std::wstring JoinedWords(const wchar_t* delimiter) {
    std::wstring text;
    for (const std::wstring& word : RandomWords(40, 2, 90)) text += word + delimiter;
    return text;
}

// Holds the same 40 words as kSplitText, as both come from the same seed.
const std::wstring kSpacedText = JoinedWords(L" ,");
const std::string kSplitText = [] {
    const std::wstring wide = JoinedWords(L";");
    return std::string(wide.begin(), wide.end());
}();

void KStringGetToken(benchmark::State& state) {
    const KString text = kSpacedText.c_str();
    for (auto _ : state) {
        for (int index = 0; index < 40; ++index) {
            benchmark::DoNotOptimize(text.GetToken(index, L" ,").Buffer());
        }
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(KStringGetToken);

void StandardGetToken(benchmark::State& state) {
    const std::wstring& text = kSpacedText;
    const auto token = [&](int index) {
        size_t start = 0, end = 0;
        // Walks from the start of the text for every index, so one iteration takes 1 + 2 + ... +
        // 40 = 820 steps. In "ab ,cd ," index 1 first passes 0 to 2, then finds 4 to 6, "cd".
        for (int skipped = 0; skipped <= index; ++skipped) {
            // npos becomes the size of the text, so an index past the last token gives an empty
            // one and substr is never asked to start beyond the end.
            start = std::min(text.find_first_not_of(L" ,", end), text.size());
            end = std::min(text.find_first_of(L" ,", start), text.size());
        }
        return text.substr(start, end - start);
    };
    for (auto _ : state) {
        for (int index = 0; index < 40; ++index) benchmark::DoNotOptimize(token(index).data());
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(StandardGetToken);

const Goal kGetToken("a token of a value string", "KStringGetToken", Goal::kTimeAtMost, 1.5,
                     "StandardGetToken");

void TokenizeValueString(benchmark::State& state) {
    const KStringA text = kSplitText.c_str();
    const KStringA delimiter = ";";
    for (auto _ : state) {
        _ArrayList<KStringA> pieces;
        TokenizeString(text, delimiter, pieces);
        benchmark::DoNotOptimize(pieces.Data());
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(TokenizeValueString);

void TokenizeStandardString(benchmark::State& state) {
    const std::string& text = kSplitText;
    for (auto _ : state) {
        // Built anew each time, so the time includes growing and freeing the list.
        std::vector<std::string> pieces;
        size_t start = 0;
        for (size_t found; (found = text.find(';', start)) != std::string::npos;) {
            pieces.emplace_back(text, start, found - start);
            start = found + 1;
        }
        // Only a text without a closing delimiter has a rest here; kSplitText ends in ";" and
        // gives no empty last piece, so the count stays 40.
        if (start < text.size()) pieces.emplace_back(text, start);
        benchmark::DoNotOptimize(pieces.data());
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(TokenizeStandardString);

const Goal kTokenize("splitting a value string", "TokenizeValueString", Goal::kTimeAtMost, 1.5,
                     "TokenizeStandardString");

}  // namespace
}  // namespace VEK::Bench
