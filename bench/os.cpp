/*
 * Measures the OS layer's string copies, time text, path splitting, private heap, text conversion
 * and formatted printing, each against the C library or a hand-written equivalent. Each pair of
 * benchmarks works on the same input, and a goal after them names both and the largest ratio
 * allowed between their times. Inputs are built before the timed loop, so that only the calls
 * themselves count. The conversion benchmarks and the narrow-into-wide prints also switch the
 * process to a UTF-8 locale while they run, through a guard object that puts the old one back.
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>
#include <string_view>

#include "support/Goals.h"
#include "vek/os/Clock.h"
#include "vek/os/Format.h"
#include "vek/os/Heap.h"
#include "vek/os/Paths.h"
#include "vek/os/Text.h"

namespace VEK::Bench {
namespace {

// Bounded copies, the clock, path splits and the private heap against their twins in the C
// library, on 1 KiB of text.

constexpr size_t kKiB = 1024;

// With its terminator the text fills a buffer of 1024 characters exactly, so it is the longest
// that the bounded copies can take whole.
const std::string kNarrowKiB(kKiB - 1, 'n');
const std::wstring kWideKiB(kKiB - 1, L'w');

// Runs one copy function over and over into the same buffer. The result is passed to
// `DoNotOptimize`, so `copy` has to return a value, whether a pointer, a status or a length.
template <class Char, class Copy>
void CopyKiB(benchmark::State& state, const std::basic_string<Char>& text, Copy copy) {
    Char out[kKiB];
    for (auto _ : state) {
        benchmark::DoNotOptimize(copy(out, text.c_str()));
        benchmark::ClobberMemory();
    }
}

void StrcpyS(benchmark::State& state) {
    CopyKiB(state, kNarrowKiB,
            [](char* out, const char* text) { return OS::strcpy_s(out, kKiB, text); });
}
BENCHMARK(StrcpyS);

void Strcpy(benchmark::State& state) {
    CopyKiB(state, kNarrowKiB, [](char* out, const char* text) { return std::strcpy(out, text); });
}
BENCHMARK(Strcpy);

void WcscatS(benchmark::State& state) {
    // The target is emptied before each call, so every pass appends all 1023 characters to an
    // empty string. Otherwise the second pass would start from a full buffer.
    CopyKiB(state, kWideKiB, [](wchar_t* out, const wchar_t* text) {
        *out = 0;
        return OS::wcscat_s(out, kKiB, text);
    });
}
BENCHMARK(WcscatS);

void Wcscat(benchmark::State& state) {
    CopyKiB(state, kWideKiB, [](wchar_t* out, const wchar_t* text) {
        *out = 0;
        return std::wcscat(out, text);
    });
}
BENCHMARK(Wcscat);

void StringCchCopyNA(benchmark::State& state) {
    // The two limits are the size of the buffer and the number of characters to take. Both are
    // above the 1023 in the text, so neither cuts it short.
    CopyKiB(state, kNarrowKiB,
            [](char* out, const char* text) { return OS::StringCchCopyNA(out, kKiB, text, kKiB); });
}
BENCHMARK(StringCchCopyNA);

/// What a bounded copy does by hand: measure within the bound, copy, terminate.
void BoundedMemcpy(benchmark::State& state) {
    CopyKiB(state, kNarrowKiB, [](char* out, const char* text) {
        // The bound leaves one place for the terminator: at most 1023 characters are copied, and
        // the zero goes no further than out[1023].
        const size_t length = strnlen(text, kKiB - 1);
        std::memcpy(out, text, length);
        out[length] = 0;
        return length;
    });
}
BENCHMARK(BoundedMemcpy);

const Goal kStrcpyS("OS::strcpy_s, 1 KiB", "StrcpyS", Goal::kTimeAtMost, 2.0, "Strcpy");
const Goal kWcscatS("OS::wcscat_s, 1 KiB", "WcscatS", Goal::kTimeAtMost, 2.0, "Wcscat");
// The rival here is the bounded copy by hand, not `strcpy`, so both sides have to measure the text
// within a limit.
const Goal kStringCchCopyNA("OS::StringCchCopyNA, 1 KiB", "StringCchCopyNA", Goal::kTimeAtMost, 1.5,
                            "BoundedMemcpy");

void Wctime(benchmark::State& state) {
    const i64 time = 1'000'000'000;
    // Text in the form of `ctime` takes 24 characters, a newline and a terminator, 26 in all.
    wchar_t text[26];
    for (auto _ : state) {
        benchmark::DoNotOptimize(OS::wctime(text, 26, &time));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Wctime);

void CtimeAndWiden(benchmark::State& state) {
    const std::time_t time = 1'000'000'000;
    char bytes[26];
    wchar_t text[26];
    for (auto _ : state) {
        const char* const written = ctime_r(&time, bytes);
        // Widens all 26 bytes, the terminator included. The cast to `unsigned char` keeps a byte
        // above 127 from turning into a negative value where `char` is signed.
        for (size_t i = 0; i < sizeof bytes; ++i) text[i] = static_cast<unsigned char>(bytes[i]);
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(CtimeAndWiden);

const Goal kWctime("OS::wctime", "Wctime", Goal::kTimeAtMost, 1.5, "CtimeAndWiden");

/// A path of 1 KiB: a drive, folders, and a name with an extension.
const std::wstring kPathKiB = [] {
    // Folders of 7 characters are added to the 2 of the drive until the length reaches 1008, which
    // happens at 2 + 144 * 7 = 1010. The name brings it to 1019. Even the longest possible result,
    // 1014 + 9 = 1023, would leave room for a terminator in a buffer of kKiB.
    std::wstring path = L"C:";
    while (path.size() < kKiB - 16) path += L"\\folder";
    return path + L"\\name.ext";
}();

void WSplitPath(benchmark::State& state) {
    // The call is given no buffer sizes, so each buffer is large enough for the whole path. The
    // folder part alone takes 1009 characters.
    wchar_t drive[kKiB];
    wchar_t dir[kKiB];
    wchar_t name[kKiB];
    wchar_t ext[kKiB];
    for (auto _ : state) {
        OS::_wsplitpath(kPathKiB.c_str(), drive, dir, name, ext);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(WSplitPath);

/// The same four parts found and copied by hand.
void SplitPathByHand(benchmark::State& state) {
    wchar_t drive[kKiB];
    wchar_t dir[kKiB];
    wchar_t name[kKiB];
    wchar_t ext[kKiB];
    // Adds the terminator itself, since a view into the middle of the path has none. An empty part
    // becomes an empty string.
    const auto store = [](std::wstring_view part, wchar_t* out) {
        std::wmemcpy(out, part.data(), part.size());
        out[part.size()] = 0;
    };
    for (auto _ : state) {
        // Made from the bare pointer, so the length is measured again on each pass, as a function
        // given only a pointer must do.
        const std::wstring_view path = kPathKiB.c_str();
        const size_t driveLength = path.size() >= 2 && path[1] == L':' ? 2 : 0;
        const std::wstring_view rest = path.substr(driveLength);
        // The search for separators and the dot stops before any further colon. Here there is
        // none, `find` gives `npos`, and the whole rest is searched.
        const std::wstring_view searched = rest.substr(0, rest.find(L':'));
        const size_t separator = searched.find_last_of(L"\\/");
        // The folder part keeps its last separator. Here that separator is at 1008 in the rest, so
        // the name starts at 1009; with no separator it starts at 0 and the folder part is empty.
        const size_t nameStart = separator == searched.npos ? 0 : separator + 1;
        const std::wstring_view file = searched.substr(nameStart);
        // Looked for only after the last separator, so a dot in a folder's name is not taken for
        // an extension. In "name.ext" it is found at 4.
        const size_t dot = file.rfind(L'.');
        store(path.substr(0, driveLength), drive);
        store(rest.substr(0, nameStart), dir);
        store(file.substr(0, dot), name);
        // With no dot, `min` turns `npos` into the length of the name, and the extension starts
        // where the name ends. It is cut from `rest`, not `file`, so text from a further colon
        // onwards would land in it too.
        store(rest.substr(nameStart + std::min(dot, file.size())), ext);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SplitPathByHand);

const Goal kSplitPath("OS::_wsplitpath, 1 KiB", "WSplitPath", Goal::kTimeAtMost, 1.5,
                      "SplitPathByHand");

constexpr size_t kBlockSize = 64;

void PrivateHeapAllocateAndFree(benchmark::State& state) {
    // The heap is made and deleted outside the loop, so only the pair of calls on a block is
    // timed.
    void* const heap = OS::NewHeap(kHeapDefault, 0, 0);
    for (auto _ : state) {
        void* const block = OS::HeapAllocate(heap, kBlockSize);
        benchmark::DoNotOptimize(block);
        OS::HeapDeallocate(heap, block);
    }
    OS::DeleteHeap(heap);
}
BENCHMARK(PrivateHeapAllocateAndFree);

void MallocAndFree(benchmark::State& state) {
    for (auto _ : state) {
        void* const block = std::malloc(kBlockSize);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}
BENCHMARK(MallocAndFree);

/// Grows a block and shrinks it again.
void PrivateHeapReallocate(benchmark::State& state) {
    void* const heap = OS::NewHeap(kHeapDefault, 0, 0);
    void* block = OS::HeapAllocate(heap, kBlockSize);
    for (auto _ : state) {
        // From 64 bytes to 256 and back, so each pass starts from the same size. The returned
        // pointer replaces the old one, as the block may have moved.
        block = OS::HeapReallocate(heap, block, 4 * kBlockSize);
        block = OS::HeapReallocate(heap, block, kBlockSize);
        benchmark::DoNotOptimize(block);
    }
    OS::HeapDeallocate(heap, block);
    OS::DeleteHeap(heap);
}
BENCHMARK(PrivateHeapReallocate);

void Realloc(benchmark::State& state) {
    void* block = std::malloc(kBlockSize);
    for (auto _ : state) {
        block = std::realloc(block, 4 * kBlockSize);
        block = std::realloc(block, kBlockSize);
        benchmark::DoNotOptimize(block);
    }
    std::free(block);
}
BENCHMARK(Realloc);

const Goal kPrivateHeap("HeapAllocate and HeapDeallocate on a private heap",
                        "PrivateHeapAllocateAndFree", Goal::kTimeAtMost, 3.0, "MallocAndFree");
const Goal kPrivateRealloc("HeapReallocate on a private heap", "PrivateHeapReallocate",
                           Goal::kTimeAtMost, 3.0, "Realloc");

// Conversions and formats, each against the C library's own call.

/// The format and the text as a host has them, which the compiler cannot fold into the call.
template <class T>
T Opaque(T value) {
    // A literal passed by value arrives as a pointer, and from here on the compiler must treat
    // that pointer as unknown. It can then neither read the format in advance nor replace the call
    // with a simpler one.
    benchmark::DoNotOptimize(value);
    return value;
}

/// Text in C.UTF-8 for the length of a benchmark.
class Utf8 {
public:
    // The name returned by `setlocale` may be overwritten by the next call, so it is copied into
    // the member before the body changes the locale. The setting holds for the whole process, not
    // just this thread.
    Utf8() : mPrevious(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C.UTF-8"); }
    ~Utf8() { std::setlocale(LC_ALL, mPrevious.c_str()); }

private:
    std::string mPrevious;
};

/// 1 KiB of text: all ASCII, or characters of one to four bytes in turn.
std::string Kibibyte(bool mixed) {
    const char* const pieces[] = {"a", "\u00E9", "\u20AC", "\U0001F600"};
    std::string text;
    // Stopping at 1020 means that a last piece of up to four bytes cannot pass 1023. Both kinds
    // end at exactly 1020 bytes: 1020 letters, or 102 rounds of 1 + 2 + 3 + 4 bytes, which are 408
    // characters.
    for (size_t i = 0; text.size() < 1024 - 4; ++i) text += mixed ? pieces[i % 4] : "k";
    return text;
}

void ConvertWithOs(benchmark::State& state) {
    // Has to be a named object: a temporary would restore the previous locale before the first
    // conversion.
    const Utf8 locale;
    const std::string text = Kibibyte(state.range(0) != 0);
    // Room for the longest case, 1020 ASCII characters and a terminator, so neither side runs out
    // of space.
    wchar_t wide[1100];
    size_t converted = 0;
    for (auto _ : state) {
        OS::mbstowcs(&converted, wide, std::size(wide), text.c_str(), OS::kTruncate);
        benchmark::DoNotOptimize(wide);
    }
    // Counts bytes of the source text, not characters written, so the ASCII and mixed runs report
    // rates in the same unit.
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

// The second character takes two bytes in UTF-8, so the text cannot be widened byte by byte and
// the locale matters.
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
    // In a wide format of the C library a plain `%s` takes narrow text, which the OS format above
    // spells `%S`. The precision counts wide characters here, so 20 of the 26 are written.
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
                // Prints "item: -12 of 345 (beef)", which mixes text, signed, unsigned and
                // hexadecimal arguments in one call.
                benchmark::DoNotOptimize(OS::sprintf_s(text, 128, Opaque("%s: %d of %u (%x)"),
                                                       "item", -12, 345u, 0xBEEFu));
        }
    }
}
// The enumerator's value becomes part of the benchmark's name, "PrintWithOs/0" for kNumber.
// Reordering the enumerators would leave the goals below pointing at other formats.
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
                // Wide text needs `%ls` here, where the OS call takes it as `%s`. The formats
                // differ only in that spelling, and the output is meant to be the same.
                benchmark::DoNotOptimize(std::swprintf(text, 128, Opaque(L"%ls"), L"some text"));
                break;
            default:
                benchmark::DoNotOptimize(std::swprintf(text, 128, Opaque(L"%ls: %d of %u (%x)"),
                                                       L"item", -12, 345u, 0xBEEFu));
        }
    }
}
BENCHMARK(PrintWideWithTheCLibrary)->Arg(kNumber)->Arg(kText)->Arg(kMix);

// The suffixes 0, 1 and 2 in these goals stand for kNumber, kText and kMix.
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
