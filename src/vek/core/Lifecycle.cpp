// Start-up and shut-down. This file reaches up to the layers above the runtime, whose process-wide
// objects it makes and destroys: the primitive cache and the grid locale strategy.

#include "vek/core/ObjModel.h"

#include <new>
#include <utility>

#include "vek/core/ClassFactory.h"
#include "vek/core/IOutOfMemoryHandler.h"
#include "vek/memory/DefaultFixedBlockAllocatorCreator.h"
#include "vek/memory/GeneralAllocator.h"
#include "vek/memory/HeapManager.h"
#include "vek/primitives/PrimitiveCache.h"
#include "vek/threads/MutexCache.h"
#include "vek/traversal/GridLocaleStrategy.h"

namespace VEK::Objects {

namespace {

constexpr size_t kEmergencyReserveSize = 1024;
constexpr int kSuppressionListCapacity = 200;

/// The calls of `Initialize` that no `Release` has balanced yet. A start on demand is not counted.
int openInitializations = 0;

/// From the end of a start, explicit or on demand, to the end of the teardown.
bool isStarted = false;

/// Runs a step of the start-up, which goes on without what there is no memory for.
template <class Step>
void Attempt(Step step) {
    try {
        step();
    } catch (const std::bad_alloc&) {
    }
}

template <class Class, class Interface, class... Args>
void CreateIfMissing(Interface*& object, Args... args) {
    if (!object) Attempt([&] { object = New<Class>(args...); });
}

/// A start that is repeated for want of a factory must not double the prototypes.
void FillPrimitiveCache() {
    PrimitiveCache* const cache = PrimitiveCache::Instance();
    if (cache && (!isStarted || cache->Count() == 0)) cache->Initialize();
}

template <class Interface>
void Uninstall(Interface*& object) {
    if (object) std::exchange(object, nullptr)->Delete();
}

}  // namespace

bool ObjModel::Initialize() {
    if (openInitializations++ == 0 && !isStarted) return Start();
    return true;
}

void ObjModel::Release() {
    // The count falls last, so a pair of calls in a destructor does not begin a second teardown.
    if (openInitializations == 1) TearDown();
    if (openInitializations > 0) --openInitializations;
}

ClassFactory& ObjModel::Factory() {
    if (!mFactory) Start();
    if (!mFactory) throw std::bad_alloc();
    return *mFactory;
}

bool ObjModel::Start() {
    CreateIfMissing<ClassFactory>(mFactory);
    if (!mReservedMemory) Attempt([] { mReservedMemory = NewArray<char>(kEmergencyReserveSize); });
    if (!mSuppressedAsserts) Attempt([] { ResizeSuppressionList(kSuppressionListCapacity); });
    Attempt(FillPrimitiveCache);
    CreateIfMissing<Threads::MutexCache>(mpMutexCache);
    bool hasOwnClasses = false;
    if (mFactory) Attempt([&] { hasOwnClasses = GridLocaleStrategy::Initialize(); });
    Attempt(HeapManager::Initialize);
    CreateIfMissing<GeneralAllocator>(mDefaultAllocator, HeapManager::DefaultHeap());
    CreateIfMissing<DefaultFixedBlockAllocatorCreator>(mFixedBlockAllocatorCreator);
    CreateIfMissing<DefaultConcurrentFixedBlockAllocatorCreator>(
        mConcurrentFixedBlockAllocatorCreator);
    isStarted = true;
    return hasOwnClasses;
}

void ObjModel::TearDown() {
    if (mFactory) GridLocaleStrategy::Shutdown();
    // The pointer outlasts the prototypes, so that their destructors do not start the library anew.
    delete mFactory;
    mFactory = nullptr;
    Uninstall(mOutOfMemoryHandler);
    DeleteArray(std::exchange(mReservedMemory, nullptr));
    Uninstall(mFixedBlockAllocatorCreator);
    Uninstall(mConcurrentFixedBlockAllocatorCreator);
    DeleteArray(std::exchange(mSuppressedAsserts, nullptr));
    mSuppressedAssertsCount = 0;
    mSuppressedAssertsSize = 0;
    HeapManager::Release();
    if (mpMutexCache) std::exchange(mpMutexCache, nullptr)->Retire();
    PrimitiveCache::Destroy();
    ++mReleaseCount;
    isStarted = false;
}

}  // namespace VEK::Objects
