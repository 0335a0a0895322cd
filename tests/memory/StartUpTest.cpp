// What happens at the first start. Nothing here may start the library in the test's own process.

#include <gmock/gmock.h>
#include <oneapi/tbb/scalable_allocator.h>

#include <cstdlib>

#include "support/ChildProcess.h"
#include "support/Sanitizers.h"
#include "support/TestAllocator.h"
#include "vek/memory/HeapManager.h"
#include "vek/memory/New.h"
#include "vek/traversal/SingletonIterator.h"

namespace VEK::Objects {
namespace {

using Testing::InChildProcess;
using testing::Return;

/// A host's heap callbacks.
struct MockHeaps {
    MockHeaps() { current = this; }

    static void Install(HeapManager::HeapReallocCB reallocate = ReallocateCB) {
        HeapManager::InitializeHeapCallbacks(
            [](HeapCreateFlags flags, size_t initialSize, size_t maximumSize) {
                return current->Create(flags, initialSize, maximumSize);
            },
            [](void* heap) { current->Destroy(heap); },
            [](void* heap, size_t size) { return current->Allocate(heap, size); },
            [](void* heap, void* block) { current->Deallocate(heap, block); }, reallocate);
    }

    static void* ReallocateCB(void* heap, void* block, size_t size) {
        return current->Reallocate(heap, block, size);
    }

    MOCK_METHOD(void*, Create, (HeapCreateFlags, size_t, size_t));
    MOCK_METHOD(void, Destroy, (void*));
    MOCK_METHOD(void*, Allocate, (void*, size_t));
    MOCK_METHOD(void, Deallocate, (void*, void*));
    MOCK_METHOD(void*, Reallocate, (void*, void*, size_t));

    static inline MockHeaps* current = nullptr;
};

TEST(StartUp, HostCallbacksMakeTheDefaultHeapAndServeEveryCall) {
    InChildProcess([] {
        testing::StrictMock<MockHeaps> host;
        char heap = 0, block = 0, moved = 0;
        MockHeaps::Install();
        EXPECT_CALL(host, Create(kHeapDefault, 1048576, 0)).WillOnce(Return(&heap));
        HeapManager::Initialize();
        HeapManager::Initialize();
        HeapManager::Release();
        EXPECT_EQ(HeapManager::DefaultHeap(), &heap);

        EXPECT_CALL(host, Create(kHeapNoSerialize, 1, 2)).WillOnce(Return(&heap));
        EXPECT_CALL(host, Allocate(&heap, 3)).WillOnce(Return(&block));
        EXPECT_CALL(host, Reallocate(&heap, &block, 4)).WillOnce(Return(&moved));
        EXPECT_CALL(host, Deallocate(&heap, &moved));
        EXPECT_CALL(host, Destroy(&heap));
        EXPECT_EQ(HeapManager::CreateHeap(kHeapNoSerialize, 1, 2), &heap);
        EXPECT_EQ(HeapManager::Allocate(&heap, 3), &block);
        EXPECT_EQ(HeapManager::Reallocate(&heap, &block, 4), &moved);
        HeapManager::Deallocate(&heap, &moved);
        HeapManager::DestroyHeap(&heap);
    });
}

TEST(StartUp, WithoutAFullSetOfCallbacksTheScalableAllocatorServes) {
    InChildProcess([] {
        testing::StrictMock<MockHeaps> host;
        MockHeaps::Install(nullptr);
        ObjModel::Initialize();
        EXPECT_EQ(HeapManager::DefaultHeap(), nullptr);
        char* const block = NewArray<char>(100);
        EXPECT_GE(scalable_msize(block - 8), 108u);
    });
}

TEST(StartUp, RestartsShareOnePrivateDefaultHeap) {
    InChildProcess([] {
        const auto restart = [] {
            ObjModel::Release();
            ObjModel::Initialize();
            return HeapManager::DefaultHeap();
        };
        ObjModel::Initialize();
        void* const heap = restart();
        EXPECT_NE(heap, nullptr);
        EXPECT_EQ(restart(), heap);
        EXPECT_EQ(ObjModel::DefaultAllocator()->Heap(), nullptr);

        HeapManager::DestroyHeap(heap);
        EXPECT_NE(HeapManager::Allocate(restart(), 16), nullptr);
    });
}

TEST(StartUp, CRTModeServesFromMalloc) {
    InChildProcess([] {
        HeapManager::UseCRTAllocation(true);
        HeapManager::Initialize();
        EXPECT_EQ(HeapManager::CreateHeap(kHeapDefault, 0, 0), nullptr);
        void* const block = HeapManager::Reallocate(nullptr, std::malloc(8), 100);
        HeapManager::Deallocate(nullptr, block);
        std::free(HeapManager::SafeAllocate(nullptr, 100));
    });
}

TEST(StartUp, RecoveryWorksThoughTheScalableAllocatorWasNeverUsed) {
    InChildProcess([] {
        testing::NiceMock<MockHeaps> host;
        MockHeaps::Install();
        HeapManager::Initialize();
        EXPECT_CALL(host, Allocate).Times(4);
        EXPECT_THROW(HeapManager::SafeAllocate(nullptr, 8), std::bad_alloc);
    });
}

TEST(StartUp, FailureWithoutTheRecoveryMutexStillThrows) {
    InChildProcess([] {
        EXPECT_THROW(HeapManager::SafeAllocate(nullptr, 8), std::bad_alloc);
        Testing::TestAllocator allocator;
        allocator.FailAll(Testing::Failure::kThrow);
        HeapManager::Initialize();
        EXPECT_THROW(HeapManager::SafeAllocate(nullptr, size_t{1} << 62), std::bad_alloc);
    });
}

TEST(StartUp, SingletonIteratorStartsTheLibraryOnDemand) {
    InChildProcess([] {
        Testing::ExposeHeapToSanitizers();
        IWorldIterator* const iterator = new SingletonIterator(nullptr);
        ASSERT_NE(iterator, nullptr);
        EXPECT_NE(ObjModel::ConcurrentFixedBlockAllocatorCreator(), nullptr);
        iterator->Delete();
    });
}

}  // namespace
}  // namespace VEK::Objects
