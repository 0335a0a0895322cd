#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <tuple>

#include "support/ErrorLog.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/IMemoryAllocator.h"

namespace VEK::Objects::Testing {

/// The two ways in which an allocation fails.
enum class Failure { kNull, kThrow };

inline constexpr Failure kFailures[] = {Failure::kNull, Failure::kThrow};

/// The default allocator for as long as it lives. It counts blocks and fails on demand, on any
/// thread. Its blocks may outlive it, as interned strings do.
class TestAllocator {
public:
    TestAllocator() { ObjModel::DefaultAllocator(mSource); }

    ~TestAllocator() {
        ObjModel::DefaultAllocator(mPrevious);
        mSource->Delete();
    }

    TestAllocator(const TestAllocator&) = delete;
    TestAllocator& operator=(const TestAllocator&) = delete;

    /// Requests so far, the failed ones included.
    int Allocations() const { return mSource->requests; }

    /// Blocks handed out and not yet given back.
    int LiveBlocks() const { return mSource->holders - 1; }

    /// Requests that were made to fail.
    int Failures() const { return mSource->failures; }

    /// The size of the latest request, which includes the 8 bytes of the allocator word.
    size_t LastSize() const { return mSource->lastSize; }

    /// Fails the `n`th request from now (1 is the next) and no other.
    void FailNth(int n, Failure how = Failure::kNull) { Plan(n, false, how); }

    /// Fails the `n`th request from now and every later one.
    void FailFrom(int n, Failure how = Failure::kNull) { Plan(n, true, how); }

    void FailAll(Failure how = Failure::kNull) { FailFrom(1, how); }
    void StopFailing() { mSource->firstFailure = Source::kNever; }

    /// For the operators that take an allocator.
    IMemoryAllocator& Allocator() const { return *mSource; }

private:
    /// Lives until the test and the last block have let go of it.
    struct Source final : IMemoryAllocator {
        static constexpr int kNever = 0;
        /// A sanitizer ends the process on a request that no machine can serve.
        static constexpr size_t kLargestRequest = size_t{1} << 36;

        void* Allocate(size_t size, const char*, int) override { return Allocate(size); }

        void* Allocate(size_t size) override {
            lastSize = size;
            if (IsToFail(++requests)) {
                ++failures;
                if (how == Failure::kThrow) throw std::bad_alloc();
                return nullptr;
            }
            void* const block = size <= kLargestRequest ? std::malloc(size) : nullptr;
            if (block) ++holders;
            return block;
        }

        void Deallocate(void* block) override {
            std::free(block);
            Delete();
        }

        size_t Alignment() const override { return 8; }

        void Delete() override {
            if (--holders == 0) delete this;
        }

        void* Heap() const override { return nullptr; }

        bool IsToFail(int request) const {
            const int first = firstFailure;
            return first != kNever && (request == first || (request > first && keepsFailing));
        }

        std::atomic<int> holders = 1;
        std::atomic<int> requests = 0;
        std::atomic<int> failures = 0;
        std::atomic<size_t> lastSize = 0;
        std::atomic<int> firstFailure = kNever;
        std::atomic<bool> keepsFailing = false;
        std::atomic<Failure> how = Failure::kNull;
    };

    void Plan(int n, bool keepsFailing, Failure how) {
        mSource->how = how;
        mSource->keepsFailing = keepsFailing;
        mSource->firstFailure = Allocations() + n;
    }

    IMemoryAllocator* const mPrevious = ObjModel::DefaultAllocator();
    Source* const mSource = new Source;
};

/// Whether the requests after a failed one succeed again.
enum class Shortage { kPassing, kLasting };

/// Runs `scenario` with its first allocation failing, then its second, and so on, once by null and
/// once by `std::bad_alloc`, which it may let pass. No run may leave a block behind. A first run
/// without a failure builds what the library keeps for good, such as interned names.
template <class Scenario>
void SweepAllocationFailures(Scenario&& scenario, Shortage shortage = Shortage::kPassing) {
    scenario();
    for (const Failure how : kFailures) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "allocation " << n << (how == Failure::kNull ? " is null" : " throws"));
            TestAllocator allocator;
            shortage == Shortage::kLasting ? allocator.FailFrom(n, how) : allocator.FailNth(n, how);
            try {
                scenario();
            } catch (const std::bad_alloc&) {
                EXPECT_GT(allocator.Failures(), 0) << "std::bad_alloc without a failure";
            }
            EXPECT_EQ(allocator.LiveBlocks(), 0);
            if (allocator.Failures() == 0) break;
        }
    }
}

/// Sweeps `scenario` with one failing allocation, then with failures from then on. The reports
/// that the failures cause are expected, and kept from the other tests.
template <class Scenario>
void SweepBothShortages(Scenario&& scenario) {
    const ErrorLog expectedReports;
    for (const Shortage shortage : {Shortage::kPassing, Shortage::kLasting}) {
        SCOPED_TRACE(shortage == Shortage::kPassing ? "one failure" : "failures from then on");
        SweepAllocationFailures(scenario, shortage);
    }
}

/// What `step` answers while no allocation fails, also in the middle of a sweep.
template <class Step>
auto WithPlentyOfMemory(Step&& step) {
    const TestAllocator plenty;
    return step();
}

/// How a sweep of one call refuses memory: the `n`th request alone by null, every request from
/// the `n`th on by null, or the `n`th alone by `std::bad_alloc`, as recovery ends.
enum class Refusal { kNullOnce, kNullFromThen, kThrowOnce };

inline constexpr Refusal kRefusals[] = {Refusal::kNullOnce, Refusal::kNullFromThen,
                                        Refusal::kThrowOnce};

inline const char* NameOf(Refusal refusal) {
    switch (refusal) {
        case Refusal::kNullOnce: return "null once";
        case Refusal::kNullFromThen: return "null from then on";
        case Refusal::kThrowOnce: return "std::bad_alloc once";
    }
    return "";
}

/// Makes `allocator` refuse its `n`th request from now as `refusal` says.
inline void Arm(TestAllocator& allocator, Refusal refusal, int n) {
    switch (refusal) {
        case Refusal::kNullOnce: allocator.FailNth(n); break;
        case Refusal::kNullFromThen: allocator.FailFrom(n); break;
        case Refusal::kThrowOnce: allocator.FailNth(n, Failure::kThrow); break;
    }
}

/// Sweeps one call on one object. `make()` builds the object, `call(object)` answers whether the
/// call did its work (it may let `std::bad_alloc` pass), and `state(object)` gives what a caller
/// can see of it, as a value that compares and prints.
///
/// For k = 1, 2, ... the kth allocation of the call is refused, in each way, until the call makes
/// no further allocation. A call that answers its failure must leave the object as a fresh one is
/// before the call; one that answers success must leave it as the call leaves a fresh one with
/// plenty of memory. Afterwards, with memory again, the call must work once more on the object as
/// on a fresh one, and once the object is gone no block of the run may be left.
template <class Make, class Call, class State>
void SweepCall(Make make, Call call, State state) {
    const auto [before, once, twice] = [&] {
        auto object = make();
        auto first = state(object);
        EXPECT_TRUE(call(object)) << "the call fails with plenty of memory";
        auto second = state(object);
        EXPECT_TRUE(call(object)) << "the call fails a second time with plenty of memory";
        return std::tuple(first, second, state(object));
    }();
    for (const Refusal refusal : kRefusals) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "allocation " << n << ", " << NameOf(refusal));
            TestAllocator allocator;
            {
                auto object = make();
                Arm(allocator, refusal, n);
                bool done = false;
                try {
                    done = call(object);
                } catch (const std::bad_alloc&) {
                    EXPECT_GT(allocator.Failures(), 0) << "std::bad_alloc without a failure";
                }
                allocator.StopFailing();
                if (allocator.Failures() == 0) {
                    EXPECT_TRUE(done) << "a failure without a refusal";
                    break;
                }
                EXPECT_EQ(state(object), done ? once : before)
                    << (done ? "the call answered success" : "the call answered its failure");
                EXPECT_TRUE(call(object)) << "the object does not work afterwards";
                EXPECT_EQ(state(object), done ? twice : once) << "afterwards";
            }
            EXPECT_EQ(allocator.LiveBlocks(), 0);
        }
    }
}

}  // namespace VEK::Objects::Testing
