/*
 * Drives heaps from creation to deletion and judges them by returned pointers, surviving bytes and
 * logged messages. A successful reallocation replaces the pointer, while a refused one leaves the
 * old block in use. The maximum is held to the exact sum of requested bytes, so several tests fill
 * a heap to its last byte.
 */
#include "vek/os/Heap.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "support/ErrorLog.h"

namespace VEK::OS {
namespace {

using Objects::Testing::ErrorLog;

TEST(Heap, ReallocationKeepsTheBytes) {
    // The null handle must serve as a created heap does, and the created one must hold far more
    // than its 4096.
    for (void* const heap : {static_cast<void*>(nullptr), NewHeap(kHeapDefault, 4096, 0)}) {
        auto* block = static_cast<char*>(HeapAllocate(heap, 7));
        std::strcpy(block, "stored");
        block = static_cast<char*>(HeapReallocate(heap, block, 1 << 20));
        // The result is not stored in `block`, which must outlive the refusal.
        EXPECT_EQ(HeapReallocate(heap, block, SIZE_MAX), nullptr);
        EXPECT_STREQ(block, "stored");
        ClearMemory(block + 3, 1);
        EXPECT_STREQ(block, "sto");
        HeapDeallocate(heap, block);
        DeleteHeap(heap);
    }
}

TEST(Heap, AHugeBlockIsResizedAndFreedLikeAnyOther) {
    constexpr size_t kSize = (5 << 20) + 1;
    for (const size_t newSize : {size_t{100}, kSize + 1, 8 * kSize}) {
        auto* block = static_cast<char*>(HeapAllocate(nullptr, kSize));
        ASSERT_NE(block, nullptr);
        std::memset(block, 'x', kSize);
        block = static_cast<char*>(HeapReallocate(nullptr, block, newSize));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[0], 'x');
        // The last byte that both sizes share: index 99 after shrinking to 100, kSize - 1 after
        // either growth.
        EXPECT_EQ(block[std::min(kSize, newSize) - 1], 'x');
        HeapDeallocate(nullptr, block);
    }
    for (const size_t size : {size_t{PTRDIFF_MAX}, SIZE_MAX - 100, SIZE_MAX}) {
        EXPECT_EQ(HeapAllocate(nullptr, size), nullptr) << "rounding up must not wrap";
    }
}

TEST(Heap, HonoursItsMaximumAndFreesWhatIsLeft) {
    void* const heap = NewHeap(kHeapDefault, 0, 1000);
    void* const first = HeapAllocate(heap, 600);
    void* const second = HeapAllocate(heap, 400);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(HeapAllocate(heap, 1), nullptr);
    EXPECT_EQ(HeapReallocate(heap, second, 401), nullptr);
    HeapDeallocate(heap, first);
    // The new size is charged in place of the old: 900 fits now, though 400 + 900 would not. That
    // leaves 100 bytes, so 101 is refused and 100 granted.
    EXPECT_NE(HeapReallocate(heap, second, 900), nullptr);
    EXPECT_EQ(HeapAllocate(heap, 101), nullptr);
    EXPECT_NE(HeapAllocate(heap, 100), nullptr);
    DeleteHeap(heap);
}

TEST(Heap, ReportsItsFailures) {
    const ErrorLog log;
    EXPECT_EQ(NewHeap(kHeapDefault, SIZE_MAX / 4, 0), nullptr);
    void* const heap = NewHeap(kHeapDefault, 0, 0);
    int foreign = 0;
    HeapDeallocate(heap, nullptr);
    HeapDeallocate(heap, &foreign);
    EXPECT_EQ(HeapReallocate(heap, nullptr, 16), nullptr);
    EXPECT_EQ(HeapReallocate(heap, &foreign, 16), nullptr);
    EXPECT_EQ(foreign, 0);
    DeleteHeap(heap);
    DeleteHeap(nullptr);
    DeleteHeap(heap);
    // Exact in number and order: one message for the creation, one for both deallocations
    // together, one for both reallocations and one for the three deletions.
    EXPECT_THAT(
        log.Messages(),
        testing::ElementsAre(L"Create heap failed.", L"Free memory from heap failed.",
                             L"Reallocate memory from heap failed.", L"Destroy heap failed."));
}

// Only a block that is not the heap's own is a fault: no room is an answer.
TEST(Heap, ALackOfRoomIsNoReport) {
    const ErrorLog log;
    void* const heap = NewHeap(kHeapDefault, 0, 100);
    void* const block = HeapAllocate(heap, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HeapReallocate(heap, block, 101), nullptr);
    EXPECT_EQ(HeapReallocate(heap, block, SIZE_MAX), nullptr);
    DeleteHeap(heap);
    EXPECT_THAT(log.Messages(), testing::IsEmpty());
}

// Many blocks, freed in an order other than the one they came in, each known until it is freed.
TEST(Heap, KnowsEachOfManyBlocksUntilItIsFreed) {
    const ErrorLog log;
    constexpr size_t kBlocks = 5000;
    size_t total = 0;
    // Sizes run from 0 to 96 and sum to 238834. The requests for zero bytes must yield a block
    // too.
    for (size_t i = 0; i < kBlocks; ++i) total += i % 97;
    void* const heap = NewHeap(kHeapDefault, 0, total);
    std::vector<void*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(HeapAllocate(heap, i % 97));
        ASSERT_NE(blocks.back(), nullptr);
    }
    EXPECT_EQ(HeapAllocate(heap, 1), nullptr) << "the maximum is reached";
    for (size_t i = 0; i < kBlocks; i += 3) HeapDeallocate(heap, blocks[i]);
    EXPECT_THAT(log.Messages(), testing::IsEmpty());
    // Before anything is allocated again, which might reuse a freed address.
    for (size_t i = 0; i < kBlocks; i += 3) EXPECT_EQ(HeapReallocate(heap, blocks[i], 1), nullptr);
    HeapDeallocate(heap, blocks[0]);
    // The loops touch 1667 blocks (5002 / 3), each reported once when reallocated after its
    // release; freeing blocks[0] again makes 1668.
    EXPECT_EQ(log.Messages().size(), (kBlocks + 2) / 3 + 1) << "a freed block is not the heap's";
    for (size_t i = 1; i < kBlocks; i += 3) {
        // The size stays the same, which for i = 97 is zero: that must still return a block.
        blocks[i] = HeapReallocate(heap, blocks[i], i % 97);
        ASSERT_NE(blocks[i], nullptr) << i;
    }
    for (size_t i = 1; i < kBlocks; i += 3) HeapDeallocate(heap, blocks[i]);
    // Blocks with i % 3 == 2 remain, so the room left is exactly the sizes of the two freed
    // groups.
    size_t freed = 0;
    for (size_t i = 0; i < kBlocks; i += 3) freed += i % 97;
    for (size_t i = 1; i < kBlocks; i += 3) freed += i % 97;
    EXPECT_NE(HeapAllocate(heap, freed), nullptr);
    EXPECT_EQ(HeapAllocate(heap, 1), nullptr);
    EXPECT_EQ(log.Messages().size(), (kBlocks + 2) / 3 + 1);
    DeleteHeap(heap);  // with the blocks that are left
}

TEST(Heap, ServesSeveralThreads) {
    constexpr size_t kThreads = 4;
    // Each thread holds at most one 64-byte block, so 256 bytes suffice unless the heap's shared
    // count goes wrong.
    void* const heap = NewHeap(kHeapDefault, 0, kThreads * 64);
    std::vector<std::jthread> threads;
    while (threads.size() < kThreads) {
        threads.emplace_back([heap] {
            for (int i = 0; i < 2000; ++i) {
                void* const block = HeapAllocate(heap, 64);
                ASSERT_NE(block, nullptr);
                HeapDeallocate(heap, block);
            }
        });
    }
    // Destroying a jthread joins it, so no thread still uses the heap when it is deleted.
    threads.clear();
    DeleteHeap(heap);
}

}  // namespace
}  // namespace VEK::OS
