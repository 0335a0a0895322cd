#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "support/Goals.h"
#include "vek/os/Format.h"
#include "vek/os/Text.h"

namespace VEK::Bench {
namespace {

// Conversions and formats, each against the C library's own call.

/// The format and the text as a host has them, which the compiler cannot fold into the call.
template <class T>
T Opaque(T value) {
    benchmark::DoNotOptimize(value);
    return value;
}

/// Text in C.UTF-8 for the length of a benchmark.
class Utf8 {
public:
    Utf8() : mPrevious(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C.UTF-8"); }
    ~Utf8() { std::setlocale(LC_ALL, mPrevious.c_str()); }

private:
    std::string mPrevious;
};

/// 1 KiB of text: all ASCII, or characters of one to four bytes in turn.
std::string Kibibyte(bool mixed) {
    const char* const pieces[] = {"a", "\u00E9", "\u20AC", "\U0001F600"};
    std::string text;
    for (size_t i = 0; text.size() < 1024 - 4; ++i) text += mixed ? pieces[i % 4] : "k";
    return text;
}

void ConvertWithOs(benchmark::State& state) {
    const Utf8 locale;
    const std::string text = Kibibyte(state.range(0) != 0);
    wchar_t wide[1100];
    size_t converted = 0;
    for (auto _ : state) {
        OS::mbstowcs(&converted, wide, std::size(wide), text.c_str(), OS::kTruncate);
        benchmark::DoNotOptimize(wide);
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}
BENCHMARK(ConvertWithOs)->Arg(0)->Arg(1);

void ConvertWithTheCLibrary(benchmark::State& state) {
    const Utf8 locale;
    const std::string text = Kibibyte(state.range(0) != 0);
    wchar_t wide[1100];
    for (auto _ : state) {
        std::mbstowcs(wide, text.c_str(), std::size(wide));
        benchmark::DoNotOptimize(wide);
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}
BENCHMARK(ConvertWithTheCLibrary)->Arg(0)->Arg(1);

const Goal kAsciiIntoWide("OS::mbstowcs of 1 KiB of ASCII", "ConvertWithOs/0", Goal::kTimeAtMost,
                          1.5, "ConvertWithTheCLibrary/0");
const Goal kUtf8IntoWide("OS::mbstowcs of 1 KiB of mixed UTF-8", "ConvertWithOs/1",
                         Goal::kTimeAtMost, 1.5, "ConvertWithTheCLibrary/1");

const char* const kNarrowArgument = "n\u00E4rrow text of some length";

void PrintNarrowIntoWideWithOs(benchmark::State& state) {
    const Utf8 locale;
    wchar_t text[64];
    for (auto _ : state)
        benchmark::DoNotOptimize(OS::swprintf_s(text, 64, Opaque(L"%.20S"), kNarrowArgument));
}
BENCHMARK(PrintNarrowIntoWideWithOs);

void PrintNarrowIntoWideWithTheCLibrary(benchmark::State& state) {
    const Utf8 locale;
    wchar_t text[64];
    for (auto _ : state)
        benchmark::DoNotOptimize(std::swprintf(text, 64, Opaque(L"%.20s"), kNarrowArgument));
}
BENCHMARK(PrintNarrowIntoWideWithTheCLibrary);

const Goal kNarrowIntoWide("swprintf_s(\"%.20S\")", "PrintNarrowIntoWideWithOs", Goal::kTimeAtMost,
                           1.5, "PrintNarrowIntoWideWithTheCLibrary");

// Formats in the C library's own dialect, which go to it as they are, and wide ones that only
// change the spelling of `%s`.

enum Format { kNumber, kText, kMix };

void PrintWithOs(benchmark::State& state) {
    char text[128];
    for (auto _ : state) {
        switch (state.range(0)) {
            case kNumber:
                benchmark::DoNotOptimize(OS::sprintf_s(text, 128, Opaque("%d"), 123456));
                break;
            case kText:
                benchmark::DoNotOptimize(OS::sprintf_s(text, 128, Opaque("%s"), "some text"));
                break;
            default:
                benchmark::DoNotOptimize(OS::sprintf_s(text, 128, Opaque("%s: %d of %u (%x)"),
                                                       "item", -12, 345u, 0xBEEFu));
        }
    }
}
BENCHMARK(PrintWithOs)->Arg(kNumber)->Arg(kText)->Arg(kMix);

void PrintWithTheCLibrary(benchmark::State& state) {
    char text[128];
    for (auto _ : state) {
        switch (state.range(0)) {
            case kNumber:
                benchmark::DoNotOptimize(std::snprintf(text, 128, Opaque("%d"), 123456));
                break;
            case kText:
                benchmark::DoNotOptimize(std::snprintf(text, 128, Opaque("%s"), "some text"));
                break;
            default:
                benchmark::DoNotOptimize(std::snprintf(text, 128, Opaque("%s: %d of %u (%x)"),
                                                       "item", -12, 345u, 0xBEEFu));
        }
    }
}
BENCHMARK(PrintWithTheCLibrary)->Arg(kNumber)->Arg(kText)->Arg(kMix);

void PrintWideWithOs(benchmark::State& state) {
    wchar_t text[128];
    for (auto _ : state) {
        switch (state.range(0)) {
            case kNumber:
                benchmark::DoNotOptimize(OS::swprintf_s(text, 128, Opaque(L"%d"), 123456));
                break;
            case kText:
                benchmark::DoNotOptimize(OS::swprintf_s(text, 128, Opaque(L"%s"), L"some text"));
                break;
            default:
                benchmark::DoNotOptimize(OS::swprintf_s(text, 128, Opaque(L"%s: %d of %u (%x)"),
                                                        L"item", -12, 345u, 0xBEEFu));
        }
    }
}
BENCHMARK(PrintWideWithOs)->Arg(kNumber)->Arg(kText)->Arg(kMix);

void PrintWideWithTheCLibrary(benchmark::State& state) {
    wchar_t text[128];
    for (auto _ : state) {
        switch (state.range(0)) {
            case kNumber:
                benchmark::DoNotOptimize(std::swprintf(text, 128, Opaque(L"%d"), 123456));
                break;
            case kText:
                benchmark::DoNotOptimize(std::swprintf(text, 128, Opaque(L"%ls"), L"some text"));
                break;
            default:
                benchmark::DoNotOptimize(std::swprintf(text, 128, Opaque(L"%ls: %d of %u (%x)"),
                                                       L"item", -12, 345u, 0xBEEFu));
        }
    }
}
BENCHMARK(PrintWideWithTheCLibrary)->Arg(kNumber)->Arg(kText)->Arg(kMix);

const Goal kPrintNumber("sprintf_s(\"%d\")", "PrintWithOs/0", Goal::kTimeAtMost, 1.5,
                        "PrintWithTheCLibrary/0");
const Goal kPrintText("sprintf_s(\"%s\")", "PrintWithOs/1", Goal::kTimeAtMost, 1.5,
                      "PrintWithTheCLibrary/1");
const Goal kPrintMix("sprintf_s of a mix", "PrintWithOs/2", Goal::kTimeAtMost, 1.5,
                     "PrintWithTheCLibrary/2");
const Goal kPrintWideNumber("swprintf_s(\"%d\")", "PrintWideWithOs/0", Goal::kTimeAtMost, 1.5,
                            "PrintWideWithTheCLibrary/0");
const Goal kPrintWideText("swprintf_s(\"%s\")", "PrintWideWithOs/1", Goal::kTimeAtMost, 1.5,
                          "PrintWideWithTheCLibrary/1");
const Goal kPrintWideMix("swprintf_s of a mix", "PrintWideWithOs/2", Goal::kTimeAtMost, 1.5,
                         "PrintWideWithTheCLibrary/2");

}  // namespace
}  // namespace VEK::Bench
