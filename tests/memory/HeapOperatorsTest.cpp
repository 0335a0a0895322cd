/*
 * Checks how the allocating operators put a header in front of the block, with a word that names
 * its allocator, and how the deletes follow that word to give the block back. BufferAllocator
 * exposes the raw numbers of a request, NewForms and DeleteForms list the operators so that one
 * rule can be run over them, and TestAllocator counts live blocks and injects failures. Forms
 * without an allocator argument go through the process-wide default, which some tests change
 * between allocating and freeing.
 */
#include "vek/memory/HeapOperators.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TestAllocator.h"
#include "support/TestHeap.h"
#include "vek/memory/GeneralAllocator.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

using Testing::Failure;
using Testing::TestAllocator;

/// Hands out its one buffer, at an address that has the stated alignment and no more.
struct BufferAllocator final : IMemoryAllocator {
    explicit BufferAllocator(size_t blockAlignment) : alignment(blockAlignment) {}

    void* Allocate(size_t size, const char* file, int line) override {
        position = file + std::string(":") + std::to_string(line);
        return Allocate(size);
    }
    void* Allocate(size_t size) override {
        // Stored before the size is judged, so that a test can also read what a refused request
        // asked for. With alignments up to 64, Start() plus 128 bytes ends at byte 192 at the
        // latest, inside the buffer.
        requested = size;
        return size <= 128 ? Start() : nullptr;
    }
    void Deallocate(void* block) override { returned = block; }
    size_t Alignment() const override { return alignment; }
    void Delete() override {}
    void* Heap() const override { return nullptr; }

    // The buffer lies on a multiple of 128, so adding 16 gives an address divisible by 16 but not
    // by 32.
    char* Start() { return buffer + alignment; }

    alignas(128) char buffer[256] = {};
    size_t alignment;
    size_t requested = 0;
    void* returned = nullptr;
    std::string position;
};

IMemoryAllocator* AllocatorWord(const void* block) {
    IMemoryAllocator* word = nullptr;
    // The word takes the last 8 bytes before the block, however long the header is. memcpy is
    // needed because that address may suit no pointer: with alignment 1 the word lies at buffer +
    // 1.
    std::memcpy(&word, static_cast<const char*>(block) - 8, 8);
    return word;
}

using Ops = HeapOperators;

/// Every allocating form; those that take no allocator use the default one.
std::vector<std::function<void*(size_t)>> NewForms(IMemoryAllocator& a) {
    // The lambdas hold the allocator by reference, so it must outlive the returned list.
    return {[](size_t n) { return Ops::operator new(n); },
            [](size_t n) { return Ops::operator new[](n); },
            [](size_t n) { return Ops::operator new(n, "f", 1); },
            [](size_t n) { return Ops::operator new[](n, "f", 1); },
            [&](size_t n) { return Ops::operator new(n, a); },
            [&](size_t n) { return Ops::operator new[](n, a); },
            [&](size_t n) { return ::operator new(n, &a); },
            [&](size_t n) { return ::operator new[](n, &a); },
            [&](size_t n) { return ::operator new(n, &a, "f", 1); },
            [&](size_t n) { return ::operator new[](n, &a, "f", 1); }};
}

std::vector<std::function<void(void*)>> DeleteForms(IMemoryAllocator& a) {
    return {VEKDelete,
            [](void* p) { Ops::operator delete(p); },
            [](void* p) { Ops::operator delete[](p); },
            [](void* p) { Ops::operator delete(p, "f", 1); },
            [](void* p) { Ops::operator delete[](p, "f", 1); },
            [&](void* p) { Ops::operator delete(p, a); },
            [&](void* p) { Ops::operator delete[](p, a); },
            [&](void* p) { ::operator delete(p, &a); },
            [&](void* p) { ::operator delete[](p, &a); },
            [&](void* p) { ::operator delete(p, &a, "f", 1); },
            [&](void* p) { ::operator delete[](p, &a, "f", 1); }};
}

TEST(HeapOperators, HeaderIsTheSmallestMultipleOfTheAlignmentThatHoldsTheWord) {
    const std::pair<size_t, size_t> cases[] = {{1, 8}, {4, 8}, {8, 8}, {16, 16}, {64, 64}};
    for (const auto& [alignment, header] : cases) {
        SCOPED_TRACE(alignment);
        BufferAllocator allocator(alignment);
        void* const block = Ops::operator new(10, allocator);
        // Alignment 64 makes this 74 bytes: the block starts 64 bytes in and the word fills bytes
        // 56 to 63. With alignment 4 one unit cannot hold the word, so the header takes two.
        EXPECT_EQ(allocator.requested, 10 + header);
        EXPECT_EQ(block, allocator.Start() + header);
        EXPECT_EQ(AllocatorWord(block), &allocator);
        // The delete gets nothing but the block, so it has to step back over the same header
        // length to return the address that Allocate gave out.
        VEKDelete(block);
        EXPECT_EQ(allocator.returned, allocator.Start());
    }
}

TEST(HeapOperators, AnyDeleteGivesAnyBlockBackToItsMaker) {
    const TestAllocator maker;
    BufferAllocator bystander(8);
    for (const auto& allocate : NewForms(maker.Allocator())) {
        for (const auto& free : DeleteForms(bystander)) {
            void* const block = allocate(24);
            EXPECT_EQ(maker.LiveBlocks(), 1);
            // Created between allocation and release: a delete that went to the newest allocator
            // instead of reading the word would leave the maker with a live block.
            const TestAllocator laterDefault;
            free(block);
            free(nullptr);
            EXPECT_EQ(maker.LiveBlocks(), 0);
        }
    }
    // Six of the delete forms were handed the bystander, and none of them may have used it.
    EXPECT_EQ(bystander.returned, nullptr);
}

TEST(HeapOperators, NoAllocatorMeansMalloc) {
    const TestAllocator installed;
    // An explicit null is a choice of malloc, not a request for the default, which is why the
    // installed allocator must count nothing.
    void* const chosen = ::operator new(16, static_cast<IMemoryAllocator*>(nullptr));
    ObjModel::DefaultAllocator(nullptr);
    void* const early = Ops::operator new(16);
    // A default exists again before the blocks are freed, so the null word alone must decide where
    // they go.
    ObjModel::DefaultAllocator(&installed.Allocator());
    for (void* const block : {chosen, early}) {
        EXPECT_EQ(AllocatorWord(block), nullptr);
        VEKDelete(block);
    }
    EXPECT_EQ(installed.Allocations(), 0);
}

TEST(HeapOperators, SourcePositionReachesTheAllocator) {
    BufferAllocator allocator(8);
    const TestAllocator restoresDefault;
    ObjModel::DefaultAllocator(&allocator);
    // The first two calls name no allocator, so the position arrives here only while this
    // allocator is the default. The last two pass it themselves.
    VEKDelete(Ops::operator new(1, "a.cpp", 1));
    EXPECT_EQ(allocator.position, "a.cpp:1");
    VEKDelete(Ops::operator new[](1, "b.cpp", 2));
    EXPECT_EQ(allocator.position, "b.cpp:2");
    VEKDelete(::operator new(1, &allocator, "c.cpp", 3));
    EXPECT_EQ(allocator.position, "c.cpp:3");
    VEKDelete(::operator new[](1, &allocator, "d.cpp", 4));
    EXPECT_EQ(allocator.position, "d.cpp:4");
}

TEST(HeapOperators, EveryFormFailsAsItsAllocatorDoes) {
    TestAllocator allocator;
    for (const auto& allocate : NewForms(allocator.Allocator())) {
        allocator.FailNth(1, Failure::kNull);
        EXPECT_EQ(allocate(8), nullptr);
        allocator.FailNth(1, Failure::kThrow);
        EXPECT_THROW(allocate(8), std::bad_alloc);
    }
}

TEST(HeapOperators, SizeThatOverflowsWithItsHeaderNeverYieldsASmallBlock) {
    BufferAllocator allocator(16);
    for (size_t shortfall = 0; shortfall <= 16; ++shortfall) {
        // With a header of 16 the sum wraps to 15 for a shortfall of 0 and to 0 for 15. A
        // shortfall of 16 gives exactly the maximum, the first sum that fits.
        const size_t size = std::numeric_limits<size_t>::max() - shortfall;
        EXPECT_EQ(Ops::operator new(size, allocator), nullptr);
        // The request must still reach the allocator, and as a huge one, so that the allocator is
        // what refuses it.
        EXPECT_GT(allocator.requested, size_t{1} << 62);
    }
}

TEST(GeneralAllocator, DrawsOnItsHeapThroughTheOverridableAllocate) {
    struct Padding : GeneralAllocator {
        Padding() : GeneralAllocator(nullptr) {}
        // The 20 bytes and a header of 8 make 28, and the 100 added here make 128. The heap sees
        // that number only if the form with file and line calls this virtual function.
        void* Allocate(size_t size) override { return GeneralAllocator::Allocate(size + 100); }
    };
    IMemoryAllocator* const allocator = New<Padding>();
    const Testing::TestHeap heap;
    void* const block = ::operator new(20, allocator, "f", 1);
    EXPECT_EQ(heap.LastSize(), 128u);
    EXPECT_EQ(block, heap.LastBlock() + 8);
    VEKDelete(block);
    EXPECT_EQ(heap.LiveBlocks(), 0);
    allocator->Delete();
}

}  // namespace
}  // namespace VEK::Objects
