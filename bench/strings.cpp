#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "support/Goals.h"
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

}  // namespace
}  // namespace VEK::Bench
