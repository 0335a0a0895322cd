#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "support/Goals.h"
#include "vek/os/Files.h"
#include "vek/platform/Unicode.h"
#include "vek/strings/Intern.h"
#include "vek/strings/StringBuilder.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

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
    for (const std::wstring& name : kNames) Intern(name.c_str());
    FindEveryName(state, [](const wchar_t* name) { return Intern(name); });
}
BENCHMARK(InternHit)->UseRealTime();
BENCHMARK(InternHit)->UseRealTime()->Threads(8);

void UnorderedSetHit(benchmark::State& state) {
    // Like the table, the set holds copies of the texts that it is asked for.
    const std::vector<std::wstring> copies = kNames;
    const std::unordered_set<std::wstring_view> set(copies.begin(), copies.end());
    FindEveryName(state, [&](const wchar_t* name) { return &*set.find(name); });
}
BENCHMARK(UnorderedSetHit)->UseRealTime();

const Goal kInternHit("interning a known text", "InternHit", Goal::kTimeAtMost, 1.0,
                      "UnorderedSetHit");
const Goal kInternScaling("interning known texts on 8 threads", "InternHit/threads:8",
                          Goal::kThroughputAtLeast, 5.0, "InternHit");

template <class Text>
void AppendShortTexts(benchmark::State& state) {
    for (auto _ : state) {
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

// Names for the system: a wide path made UTF-8, and a temporary name, each against the C library.

/// A path of `state.range(0)` characters, mostly ASCII as paths are, with a few beyond it.
std::wstring PathText(size_t length) {
    std::wstring text;
    while (text.size() < length) text += L"/folder/caf\u00E9-name";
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
    uselocale(previous);
    freelocale(utf8);
}
BENCHMARK(WcstombsOfPath)->Arg(16)->Arg(1024);

const Goal kNativeNameShort("a short wide name for the system", "NativeNameOfPath/16",
                            Goal::kTimeAtMost, 1.5, "WcstombsOfPath/16");
const Goal kNativeNameLong("a wide path of 1 KiB for the system", "NativeNameOfPath/1024",
                           Goal::kTimeAtMost, 1.5, "WcstombsOfPath/1024");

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

}  // namespace
}  // namespace VEK::Bench
