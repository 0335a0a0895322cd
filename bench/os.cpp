#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>
#include <string_view>

#include "support/Goals.h"
#include "vek/os/Clock.h"
#include "vek/os/Heap.h"
#include "vek/os/Paths.h"
#include "vek/os/Text.h"

namespace VEK::Bench {
namespace {

// Bounded copies, the clock, path splits and the private heap against their twins in the C
// library, on 1 KiB of text.

constexpr size_t kKiB = 1024;

const std::string kNarrowKiB(kKiB - 1, 'n');
const std::wstring kWideKiB(kKiB - 1, L'w');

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
    CopyKiB(state, kNarrowKiB,
            [](char* out, const char* text) { return OS::StringCchCopyNA(out, kKiB, text, kKiB); });
}
BENCHMARK(StringCchCopyNA);

/// What a bounded copy does by hand: measure within the bound, copy, terminate.
void BoundedMemcpy(benchmark::State& state) {
    CopyKiB(state, kNarrowKiB, [](char* out, const char* text) {
        const size_t length = strnlen(text, kKiB - 1);
        std::memcpy(out, text, length);
        out[length] = 0;
        return length;
    });
}
BENCHMARK(BoundedMemcpy);

const Goal kStrcpyS("OS::strcpy_s, 1 KiB", "StrcpyS", Goal::kTimeAtMost, 2.0, "Strcpy");
const Goal kWcscatS("OS::wcscat_s, 1 KiB", "WcscatS", Goal::kTimeAtMost, 2.0, "Wcscat");
const Goal kStringCchCopyNA("OS::StringCchCopyNA, 1 KiB", "StringCchCopyNA", Goal::kTimeAtMost, 1.5,
                            "BoundedMemcpy");

void Wctime(benchmark::State& state) {
    const i64 time = 1'000'000'000;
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
        for (size_t i = 0; i < sizeof bytes; ++i) text[i] = static_cast<unsigned char>(bytes[i]);
        benchmark::DoNotOptimize(written);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(CtimeAndWiden);

const Goal kWctime("OS::wctime", "Wctime", Goal::kTimeAtMost, 1.5, "CtimeAndWiden");

/// A path of 1 KiB: a drive, folders, and a name with an extension.
const std::wstring kPathKiB = [] {
    std::wstring path = L"C:";
    while (path.size() < kKiB - 16) path += L"\\folder";
    return path + L"\\name.ext";
}();

void WSplitPath(benchmark::State& state) {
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
    const auto store = [](std::wstring_view part, wchar_t* out) {
        std::wmemcpy(out, part.data(), part.size());
        out[part.size()] = 0;
    };
    for (auto _ : state) {
        const std::wstring_view path = kPathKiB.c_str();
        const size_t driveLength = path.size() >= 2 && path[1] == L':' ? 2 : 0;
        const std::wstring_view rest = path.substr(driveLength);
        const std::wstring_view searched = rest.substr(0, rest.find(L':'));
        const size_t separator = searched.find_last_of(L"\\/");
        const size_t nameStart = separator == searched.npos ? 0 : separator + 1;
        const std::wstring_view file = searched.substr(nameStart);
        const size_t dot = file.rfind(L'.');
        store(path.substr(0, driveLength), drive);
        store(rest.substr(0, nameStart), dir);
        store(file.substr(0, dot), name);
        store(rest.substr(nameStart + std::min(dot, file.size())), ext);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SplitPathByHand);

const Goal kSplitPath("OS::_wsplitpath, 1 KiB", "WSplitPath", Goal::kTimeAtMost, 1.5,
                      "SplitPathByHand");

constexpr size_t kBlockSize = 64;

void PrivateHeapAllocateAndFree(benchmark::State& state) {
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

}  // namespace
}  // namespace VEK::Bench
