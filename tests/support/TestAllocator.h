#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

}  // namespace VEK::Objects::Testing
