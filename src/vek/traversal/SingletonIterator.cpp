#include "vek/traversal/SingletonIterator.h"

#include <atomic>
#include <mutex>
#include <set>

#include "vek/core/ObjModel.h"
#include "vek/memory/HeapManager.h"
#include "vek/memory/IFixedBlockAllocator.h"
#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

constexpr unsigned kBlocksPerChunk = 64;

/// The live blocks that follow the allocation protocol. The file-and-line delete is told no size,
/// and has only this to tell them from fixed blocks. The set itself stays outside the protocol,
/// whose out-of-memory recovery may delete iterators while the lock is held.
class ProtocolBlocks {
public:
    static void* Allocate(size_t size) {
        detail::PendingBlock block(HeapOperators::operator new(size));
        if (block) {
            const std::lock_guard lock(mMutex);
            mBlocks.insert(block.get());
        }
        return block.release();
    }

    /// False for a block that is none of these.
    static bool Forget(void* block) {
        const std::lock_guard lock(mMutex);
        return mBlocks.erase(block) != 0;
    }

private:
    static inline std::mutex mMutex;
    static inline std::set<void*> mBlocks;
};

}  // namespace

IFixedBlockAllocator* SingletonIterator::mpDefaultAllocator = nullptr;
int SingletonIterator::mAllocatorGeneration = -1;

void SingletonIterator::MoveFirst(vec3<float>) { mPosition = -1; }

ISpatialNode* SingletonIterator::MoveNext() {
    if (mPosition >= 0) return nullptr;
    ++mPosition;
    return mNode;
}

void SingletonIterator::Delete() { delete this; }

/// Null before the first use, and after a teardown has destroyed the allocator.
IFixedBlockAllocator* SingletonIterator::CurrentAllocator() {
    if (std::atomic_ref(mAllocatorGeneration) != ObjModel::ReleaseCount()) return nullptr;
    return std::atomic_ref(mpDefaultAllocator);
}

/// Threads that race here are all given the same allocator.
IFixedBlockAllocator* SingletonIterator::ObtainAllocator() {
    ObjModel::Factory();  // starts the library on demand
    IFixedBlockAllocatorCreator* const creator = ObjModel::ConcurrentFixedBlockAllocatorCreator();
    if (!creator) return nullptr;
    IFixedBlockAllocator* const allocator = creator->CreateFixedBlockAllocator(
        HeapManager::DefaultHeap(), sizeof(SingletonIterator), kBlocksPerChunk, 0);
    if (!allocator) return nullptr;
    std::atomic_ref(mpDefaultAllocator).store(allocator);
    std::atomic_ref(mAllocatorGeneration).store(ObjModel::ReleaseCount());
    return allocator;
}

void* SingletonIterator::operator new(size_t size) {
    if (size != sizeof(SingletonIterator)) return ProtocolBlocks::Allocate(size);
    IFixedBlockAllocator* allocator = CurrentAllocator();
    if (!allocator) allocator = ObtainAllocator();
    return allocator ? allocator->Allocate() : nullptr;
}

void* SingletonIterator::operator new(size_t size, const char*, int) { return operator new(size); }

void SingletonIterator::operator delete(void* block, size_t size) noexcept {
    if (size != sizeof(SingletonIterator)) {
        ProtocolBlocks::Forget(block);
        VEKDelete(block);
    } else if (IFixedBlockAllocator* const allocator = CurrentAllocator(); allocator && block) {
        allocator->Deallocate(block);
    }
}

void SingletonIterator::operator delete(void* block, const char*, int) noexcept {
    if (ProtocolBlocks::Forget(block)) {
        VEKDelete(block);
    } else {
        operator delete(block, sizeof(SingletonIterator));
    }
}

}  // namespace VEK::Objects
