/*
 * Puts the plain and the concurrent block allocators, and the creators that hand them out, through
 * one typed suite, then tests MemoryPool and how the concurrent allocator shares blocks between
 * threads. TestHeap sits below the allocators, counts live chunks and can refuse requests, so a
 * test can tell a reused block from a new chunk. Two of the threaded tests stamp blocks with their
 * holder's mark and look for damage before the blocks are freed. After each typed test the fixture
 * expects no live chunk.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "support/TestAllocator.h"
#include "support/TestHeap.h"
#include "vek/core/IOutOfMemoryHandler.h"
#include "vek/memory/AMemoryMonitor.h"
#include "vek/memory/AMemoryScheduler.h"
#include "vek/memory/DefaultConcurrentFixedBlockedAllocator.h"
#include "vek/memory/DefaultFixedBlockAllocatorCreator.h"
#include "vek/memory/DefaultFixedBlockedAllocator.h"
#include "vek/memory/MemoryPool.h"

namespace VEK::Objects {
namespace {

using Testing::TestHeap;
using Concurrent = DefaultConcurrentFixedBlockedAllocator;

constexpr int kThreads = 8;

struct CallDelete {
    void operator()(auto* object) const { object->Delete(); }
};

template <class T>
using Deleting = std::unique_ptr<T, CallDelete>;

/// Made with `malloc`, so that the test heap sees nothing but chunks.
template <class T, class... Args>
Deleting<T> Make(Args&&... args) {
    // Lives only while New runs, so that chunk requests made later reach the test heap.
    const Testing::TestAllocator besideTheHeap;
    return Deleting<T>(New<T>(std::forward<Args>(args)...));
}

template <class T>
Deleting<T> MakeAllocator(size_t blockSize, unsigned blocksPerChunk) {
    return Make<T>(nullptr, blockSize, blocksPerChunk, 0u);
}

std::vector<void*> Take(IFixedBlockAllocator& allocator, size_t count) {
    std::vector<void*> blocks(count);
    for (void*& block : blocks) block = allocator.Allocate();
    return blocks;
}

void GiveBack(IFixedBlockAllocator& allocator, const std::vector<void*>& blocks) {
    for (void* const block : blocks) allocator.Deallocate(block);
}

template <class Work>
void OnThreads(int count, Work work) {
    // The threads join when the vector goes out of scope, so the function returns only after the
    // work is done, and the work may refer to the caller's locals.
    std::vector<std::jthread> threads;
    for (int index = 0; index < count; ++index) threads.emplace_back(work, index);
}

/// A block in use bears its holder's mark all over. Were it handed out twice or freed by a crawl,
/// the mark would be damaged, or a sanitizer would see the access.
constexpr size_t kMarkedSize = 41;

void* Marked(void* block, int mark) { return std::memset(block, mark, kMarkedSize); }

bool BearsMark(const void* block, int mark) {
    const auto* const bytes = static_cast<const unsigned char*>(block);
    return std::all_of(bytes, bytes + kMarkedSize, [=](int byte) { return byte == mark; });
}

struct PlainKind {
    using Allocator = DefaultFixedBlockedAllocator;
    using Creator = DefaultFixedBlockAllocatorCreator;
};

struct ConcurrentKind {
    using Allocator = Concurrent;
    using Creator = DefaultConcurrentFixedBlockAllocatorCreator;
};

template <class Kind>
class FixedBlocks : public testing::Test {
protected:
    /// Uses up the emergency reserve, whose release would otherwise count as that of a chunk.
    static void SetUpTestSuite() {
        EXPECT_THROW(ObjModel::HandleOutOfMemory(kSystemMemory), std::bad_alloc);
    }

    // Runs after the locals of the test body are gone, so a chunk still live here has outlasted
    // its allocator. mHeap is destroyed only after this body.
    ~FixedBlocks() override {
        EXPECT_EQ(mHeap.LiveBlocks(), 0);
        ObjModel::MemoryMonitor().Reset();
    }

    static auto Allocator(size_t blockSize, unsigned blocksPerChunk) {
        return MakeAllocator<typename Kind::Allocator>(blockSize, blocksPerChunk);
    }

    TestHeap mHeap;
};

using Kinds = testing::Types<PlainKind, ConcurrentKind>;
TYPED_TEST_SUITE(FixedBlocks, Kinds);

TYPED_TEST(FixedBlocks, CutsChunksFromTheEndAndReusesTheLastBlockFreed) {
    struct Shape {
        size_t requested, size, alignment;
    };
    for (const Shape shape : {Shape{3, 8, 8}, {9, 9, 4}, {10, 10, 4}, {12, 12, 4}, {16, 16, 8}}) {
        SCOPED_TRACE(shape.requested);
        const auto allocator = this->Allocator(shape.requested, 4);
        EXPECT_EQ(allocator->BlockSize(), shape.size);
        EXPECT_EQ(allocator->Alignment(), shape.alignment);

        const std::vector<void*> blocks = {allocator->Allocate(), allocator->Allocate(999),
                                           allocator->Allocate(999, "f", 1), allocator->Allocate()};
        // A chunk holds 8 bytes and then the four blocks, which are handed out from the end. For
        // blocks of 16 bytes that makes 72, with the blocks at offsets 56, 40, 24 and 8.
        EXPECT_EQ(this->mHeap.LastSize(), 8 + 4 * shape.size);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(blocks[i], this->mHeap.LastBlock() + 8 + (3 - i) * shape.size);
        }

        // Freed blocks come back last in, first out, and the null is ignored. After that all four
        // are in use, so one more call has to open a second chunk.
        GiveBack(*allocator, {blocks[0], blocks[2], nullptr});
        EXPECT_THAT(Take(*allocator, 2), testing::ElementsAre(blocks[2], blocks[0]));
        EXPECT_EQ(this->mHeap.LiveBlocks(), 1);
        allocator->Allocate();
        EXPECT_EQ(this->mHeap.LiveBlocks(), 2);
    }
}

TYPED_TEST(FixedBlocks, CrawlFreesEverythingOnlyWhenNoBlockIsInUse) {
    const auto allocator = this->Allocator(16, 4);
    const std::vector<void*> blocks = Take(*allocator, 3);
    GiveBack(*allocator, {blocks[0], blocks[1]});
    allocator->FreeCrawl();
    EXPECT_EQ(this->mHeap.LiveBlocks(), 1);

    // A block freed on another thread counts as returned too; the join makes sure that it happens
    // before the crawl.
    std::thread([&] { allocator->Deallocate(blocks[2]); }).join();
    allocator->FreeCrawl();
    EXPECT_EQ(this->mHeap.LiveBlocks(), 0);

    allocator->Allocate();
    EXPECT_EQ(this->mHeap.LiveBlocks(), 1);
}

TYPED_TEST(FixedBlocks, SurvivesDegenerateShapesAndAFailedChunk) {
    const auto oneAtATime = this->Allocator(0, 0);
    EXPECT_NE(oneAtATime->Allocate(), oneAtATime->Allocate());
    // Zero size and zero count become a single block of 8 bytes, with 8 more in front.
    EXPECT_EQ(this->mHeap.LastSize(), 16u);

    // Four blocks of 2^62 bytes make 2^64, which wraps to 0 in a 64-bit size_t. The request has to
    // stay huge and fail, since a wrapped size would yield a tiny chunk.
    EXPECT_THROW(this->Allocator(size_t{1} << 62, 4)->Allocate(), std::bad_alloc);
    EXPECT_GT(this->mHeap.LastSize(), size_t{1} << 62);

    this->mHeap.FailAlways();
    EXPECT_THROW(oneAtATime->Allocate(), std::bad_alloc);
    this->mHeap.StopFailing();
    EXPECT_NE(oneAtATime->Allocate(), nullptr);
}

TYPED_TEST(FixedBlocks, RecoveryMayUseTheAllocatorThatIsWaitingForAChunk) {
    struct Reentrant : IFreeCrawlable {
        void FreeCrawl(float) override {
            allocator->FreeCrawl();
            block = allocator->Allocate();
        }
        IFixedBlockAllocator* allocator = nullptr;
        void* block = nullptr;
    } host;
    const auto allocator = this->Allocator(16, 4);
    host.allocator = allocator.get();
    ObjModel::MemoryScheduler().Add(0, &host);
    this->mHeap.FailNext(2);
    void* const block = allocator->Allocate();
    // The scheduler was given the address of a local object, so it is reset while that object
    // still exists.
    ObjModel::MemoryScheduler().Reset();

    // The host got the first block, at the end of the chunk, and the interrupted call the next one
    // below. That call therefore looks for free blocks again after recovery; a chunk of its own
    // would leave two alive.
    EXPECT_EQ(block, static_cast<char*>(host.block) - 16);
    EXPECT_EQ(this->mHeap.LiveBlocks(), 1);
}

TYPED_TEST(FixedBlocks, CopiesShareNoChunk) {
    const auto source = this->Allocator(24, 4);
    void* const freed = source->Allocate();
    source->Deallocate(freed);
    const auto copy = Make<typename TypeParam::Allocator>(*source);
    EXPECT_EQ(copy->BlockSize(), 24u);
    // The freed block is the next one the source would hand out, so a copy that shared its free
    // list would return it here.
    EXPECT_NE(copy->Allocate(), freed);
    *copy = *source;
    EXPECT_NE(copy->Allocate(), freed);
    EXPECT_EQ(source->Allocate(), freed);
}

TYPED_TEST(FixedBlocks, OneThreadKeepsManyAllocatorsApart) {
    std::vector<decltype(this->Allocator(0, 0))> allocators;
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) {
        allocators.push_back(this->Allocator(16, 4));
        blocks.push_back(allocators.back()->Allocate());
    }
    for (int i = 0; i < 40; ++i) allocators[i]->Deallocate(blocks[i]);
    // Anything kept per thread has to be kept per allocator as well, or blocks would come back
    // from the wrong one.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(allocators[i]->Allocate(), blocks[i]);
}

TYPED_TEST(FixedBlocks, ThreadsAllocateFreeEachOthersBlocksAndCrawlAtOnce) {
    const auto allocator = this->Allocator(kMarkedSize, 4);
    std::array<std::atomic<void*>, 16> mailboxes = {};
    std::atomic<int> damaged = 0;
    OnThreads(kThreads, [&](int thread) {
        // The engine turns a seed of 0 into 1, so the bare index would give threads 0 and 1 the
        // same sequence.
        std::minstd_rand random(thread + 1);
        for (int round = 0; round < 1000; ++round) {
            std::vector<void*> blocks = Take(*allocator, random() % 20);
            for (void* const block : blocks) Marked(block, thread);
            if (round % 8 == 0) allocator->FreeCrawl();
            for (void*& block : blocks) {
                if (!BearsMark(block, thread)) ++damaged;
                const int box = random() % mailboxes.size();
                // The block gets its mailbox's mark before the exchange publishes it, and whatever
                // comes out must bear that mark. Box marks start at 100, clear of the thread marks
                // 0 to 7. A null from a box not used yet goes on to GiveBack, which may pass it to
                // Deallocate.
                block = mailboxes[box].exchange(Marked(block, 100 + box));
                if (block && !BearsMark(block, 100 + box)) ++damaged;
            }
            GiveBack(*allocator, blocks);
        }
    });
    EXPECT_EQ(damaged, 0);
}

// With so few blocks in use the crawls often succeed, and they meet threads at their first call.
TYPED_TEST(FixedBlocks, SuccessfulCrawlsNeverTakeABlockInUse) {
    std::atomic<int> damaged = 0;
    for (int round = 0; round < 40; ++round) {
        const auto allocator = this->Allocator(kMarkedSize, 64);
        std::barrier start(kThreads);
        OnThreads(kThreads, [&](int thread) {
            start.arrive_and_wait();
            for (int step = 0; step < 200; ++step) {
                void* const block = Marked(allocator->Allocate(), thread);
                // This crawl runs while the thread holds a block and must spare it; the one after
                // Deallocate can succeed if no other thread holds any.
                if (step % 4 == 0) allocator->FreeCrawl();
                if (!BearsMark(block, thread)) ++damaged;
                allocator->Deallocate(block);
                allocator->FreeCrawl();
            }
        });
        allocator->FreeCrawl();
        EXPECT_EQ(this->mHeap.LiveBlocks(), 0);
    }
    EXPECT_EQ(damaged, 0);
}

TYPED_TEST(FixedBlocks, CreatorKeepsOneAllocatorForEachRequestedSize) {
    const auto creator = Make<typename TypeParam::Creator>();
    int otherHeap = 0;
    IFixedBlockAllocator* const first = creator->CreateFixedBlockAllocator(nullptr, 8, 4, 0);
    EXPECT_NE(dynamic_cast<typename TypeParam::Allocator*>(first), nullptr);
    // For a size already known the heap and chunk count are ignored, and those of the first call
    // hold.
    EXPECT_EQ(creator->CreateFixedBlockAllocator(&otherHeap, 8, 99, 0), first);
    EXPECT_EQ(first->Heap(), nullptr);

    // Sizes 1 and 8 both lead to blocks of 8 bytes, but the requested size is the key, so the
    // allocators differ.
    IFixedBlockAllocator* const second = creator->CreateFixedBlockAllocator(&otherHeap, 1, 4, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Heap(), &otherHeap);

    const auto copy = Make<typename TypeParam::Creator>(*creator);
    EXPECT_NE(copy->CreateFixedBlockAllocator(nullptr, 8, 4, 0), first);
}

TYPED_TEST(FixedBlocks, ThreadsRaceToCreateWhileOthersCrawl) {
    const auto creator = Make<typename TypeParam::Creator>();
    std::array<std::vector<IFixedBlockAllocator*>, kThreads> seen;
    std::barrier start(kThreads);
    OnThreads(kThreads, [&](int thread) {
        start.arrive_and_wait();
        for (size_t size = 1; size <= 100; ++size) {
            auto* const allocator = creator->CreateFixedBlockAllocator(nullptr, size, 4, 0);
            allocator->Deallocate(allocator->Allocate());
            creator->FreeCrawl();
            seen[thread].push_back(allocator);
        }
    });
    // The threads must agree on the allocator for each size, and 100 sizes must give 100 distinct
    // ones.
    EXPECT_THAT(seen, testing::Each(seen[0]));
    EXPECT_EQ(std::set(seen[0].begin(), seen[0].end()).size(), 100u);
}

TYPED_TEST(FixedBlocks, CreatorSurvivesEveryAllocationFailure) {
    Testing::SweepAllocationFailures([] {
        // Calls New directly, because Make would put its own allocator in the way of the failures.
        // The creator or the allocator it makes may be null.
        const Deleting<IFixedBlockAllocatorCreator> creator(New<typename TypeParam::Creator>());
        if (!creator) return;
        if (auto* const made = creator->CreateFixedBlockAllocator(nullptr, 8, 4, 0)) {
            made->Allocate();
        }
        creator->FreeCrawl();
    });
}

TEST(ConcurrentFixedBlocks, SurplusPassesToOtherThreadsInWholeLists) {
    const TestHeap heap;
    const auto allocator = MakeAllocator<Concurrent>(16, 4);
    // Nine blocks need three chunks. Once they are freed, the first four are on offer to other
    // threads as one list, while the other five stay with this thread. The helper's fifth call
    // therefore finds nothing to take and opens a fourth chunk.
    const std::vector<void*> blocks = Take(*allocator, 9);
    GiveBack(*allocator, blocks);
    allocator->FreeCrawl();
    EXPECT_EQ(heap.LiveBlocks(), 3) << "lists that are set aside keep every chunk";

    std::thread([&] {
        EXPECT_THAT(Take(*allocator, 4), testing::UnorderedElementsAreArray(blocks.data(), 4));
        EXPECT_EQ(heap.LiveBlocks(), 3);
        allocator->Allocate();
        EXPECT_EQ(heap.LiveBlocks(), 4);
    }).join();
    EXPECT_THAT(Take(*allocator, 5), testing::UnorderedElementsAreArray(blocks.data() + 4, 5));
}

TEST(ConcurrentFixedBlocks, AThreadTakesBackItsOwnSurplusBeforeAnothers) {
    const TestHeap heap;
    const auto allocator = MakeAllocator<Concurrent>(16, 4);
    const std::vector<void*> mine = Take(*allocator, 12);
    const std::vector<void*> theirs = Take(*allocator, 12);
    std::thread([&] { GiveBack(*allocator, theirs); }).join();
    GiveBack(*allocator, mine);

    // The other thread set its lists aside first, yet this thread's twelve blocks come back before
    // them. After that it gets a whole list of the other's, the first four freed.
    EXPECT_THAT(Take(*allocator, 12), testing::UnorderedElementsAreArray(mine));
    EXPECT_THAT(Take(*allocator, 4), testing::UnorderedElementsAreArray(theirs.data(), 4));
}

TEST(MemoryPool, TakesChunksFromMallocAndCountsThem) {
    const TestHeap heap;
    MemoryPool pool(4, 10);
    EXPECT_EQ(pool.GetMemoryUsage(), 0);
    char* const first = static_cast<char*>(pool.Alloc());
    // Blocks of 4 bytes are widened to 8 and go downwards through the chunk. Ten of them and 8
    // bytes more make the 88 counted below, and an eleventh block in use doubles that.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(pool.Alloc(), first - 8 * i);
    pool.Free(first);
    pool.Free(nullptr);
    EXPECT_EQ(pool.Alloc(), first);
    EXPECT_EQ(pool.GetMemoryUsage(), 88);
    pool.Alloc();
    EXPECT_EQ(pool.GetMemoryUsage(), 176);
    EXPECT_EQ(heap.Requests(), 0);

    MemoryPool degenerate(-1, -1);
    EXPECT_NE(degenerate.Alloc(), degenerate.Alloc());
}

}  // namespace
}  // namespace VEK::Objects
