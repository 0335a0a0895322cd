#include <atomic>

#include "support/Goals.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/TriStateCommon.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

void AddRefAndReleaseRef(benchmark::State& state) {
    const AutoPtr holder = New<TriStateCommon>();
    ARefCounted* object = holder.Get();
    for (auto _ : state) {
        // The class stays unknown, as it is to a host, so both calls go through the virtual table.
        benchmark::DoNotOptimize(object);
        object->AddRef();
        object->ReleaseRef();
    }
}
BENCHMARK(AddRefAndReleaseRef);

void BareAtomic(benchmark::State& state) {
    std::atomic<int> count = 1;
    benchmark::DoNotOptimize(&count);
    for (auto _ : state) {
        ++count;
        --count;
    }
}
BENCHMARK(BareAtomic);

const Bench::Goal kReferenceCounting("AddRef with ReleaseRef / bare atomic pair",
                                     "AddRefAndReleaseRef", Bench::Goal::kTimeAtMost, 1.5,
                                     "BareAtomic");

}  // namespace
}  // namespace VEK::Objects
