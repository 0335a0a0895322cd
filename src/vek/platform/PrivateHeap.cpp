#include "vek/platform/PrivateHeap.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace VEK::Platform {
namespace {

constinit std::mutex liveHeapsMutex;
constinit PrivateHeap* firstLiveHeap = nullptr;

size_t MachineMemory() { return static_cast<size_t>(sysconf(_SC_PHYS_PAGES)) * getpagesize(); }

/// The runtime may answer null to a request for nothing.
size_t AtLeastOneByte(size_t size) { return std::max<size_t>(size, 1); }

}  // namespace

PrivateHeap* PrivateHeap::Create(size_t initialSize, size_t maximumSize) noexcept {
    const size_t room = std::min<size_t>(maximumSize != 0 ? maximumSize : SIZE_MAX, PTRDIFF_MAX);
    if (initialSize > std::min(room, MachineMemory())) return nullptr;
    auto* const heap = new (std::nothrow) PrivateHeap(room);
    if (!heap) return nullptr;
    const std::lock_guard lock(liveHeapsMutex);
    heap->mNextLive = firstLiveHeap;
    firstLiveHeap = heap;
    return heap;
}

bool PrivateHeap::Destroy(PrivateHeap* heap) noexcept {
    const std::lock_guard lock(liveHeapsMutex);
    for (PrivateHeap** link = &firstLiveHeap; *link; link = &(*link)->mNextLive) {
        if (*link != heap) continue;
        *link = heap->mNextLive;
        delete heap;
        return true;
    }
    return false;
}

PrivateHeap::~PrivateHeap() {
    for (const auto& [block, size] : mBlockSizes) std::free(block);
}

void* PrivateHeap::Allocate(size_t size) noexcept {
    const std::lock_guard lock(mMutex);
    void* const block = size <= mRoom ? std::malloc(AtLeastOneByte(size)) : nullptr;
    if (!block) return nullptr;
    try {
        mBlockSizes.emplace(block, size);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
    mRoom -= size;
    return block;
}

void* PrivateHeap::Reallocate(void* block, size_t size) noexcept {
    const std::lock_guard lock(mMutex);
    // Taking the entry out and putting it back under the new address allocates nothing.
    auto entry = mBlockSizes.extract(block);
    if (!entry) return nullptr;
    const size_t room = mRoom + entry.mapped();
    void* const moved = size <= room ? std::realloc(block, AtLeastOneByte(size)) : nullptr;
    if (moved) {
        entry.key() = moved;
        entry.mapped() = size;
        mRoom = room - size;
    }
    mBlockSizes.insert(std::move(entry));
    return moved;
}

bool PrivateHeap::Free(void* block) noexcept {
    if (!block) return true;
    const std::lock_guard lock(mMutex);
    const auto entry = mBlockSizes.extract(block);
    if (!entry) return false;
    mRoom += entry.mapped();
    std::free(block);
    return true;
}

bool PrivateHeap::Holds(const void* block) const noexcept {
    const std::lock_guard lock(mMutex);
    return mBlockSizes.contains(const_cast<void*>(block));
}

}  // namespace VEK::Platform
