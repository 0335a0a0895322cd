#include "vek/platform/PrivateHeap.h"

#include <sys/single_threaded.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

namespace VEK::Platform {
namespace {

constinit std::mutex liveHeapsMutex;
constinit PrivateHeap* firstLiveHeap = nullptr;

constexpr size_t kFirstTableLength = 16;

size_t MachineMemory() { return static_cast<size_t>(sysconf(_SC_PHYS_PAGES)) * getpagesize(); }

/// The runtime may answer null to a request for nothing.
size_t AtLeastOneByte(size_t size) { return std::max<size_t>(size, 1); }

/// Holds a heap's table. Taking it is one exchange and giving it back one store, half of what a
/// mutex costs. While the process has one thread there is nobody to keep out, and no thread can
/// start before the call that takes the lock has returned, so then it takes nothing at all, as the
/// runtime's own allocator does.
class TableLock {
public:
    explicit TableLock(std::atomic<bool>& busy) : mBusy(__libc_single_threaded ? nullptr : &busy) {
        constexpr int kSpins = 64;
        if (!mBusy) return;
        while (mBusy->exchange(true, std::memory_order_acquire)) {
            for (int spin = 0; mBusy->load(std::memory_order_relaxed); ++spin) {
                if (spin >= kSpins) std::this_thread::yield();
            }
        }
    }
    ~TableLock() {
        if (mBusy) mBusy->store(false, std::memory_order_release);
    }

    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    std::atomic<bool>* mBusy;
};

/// Blocks are aligned, so their low bits say nothing; a multiplication spreads the rest.
size_t Hash(const void* block) {
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    constexpr int kAlignmentBits = 4;
    constexpr int kHalf = 32;
    const std::uint64_t spread =
        (reinterpret_cast<std::uintptr_t>(block) >> kAlignmentBits) * kGoldenRatio;
    return static_cast<size_t>(spread >> kHalf ^ spread);
}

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
    if (!mEntries) return;
    for (size_t slot = 0; slot <= mMask; ++slot) std::free(mEntries[slot].block);
    std::free(mEntries);
}

size_t PrivateHeap::SlotOf(const void* block) const {
    size_t slot = Hash(block) & mMask;
    while (mEntries[slot].block && mEntries[slot].block != block) slot = (slot + 1) & mMask;
    return slot;
}

bool PrivateHeap::ReserveOne() {
    const size_t length = mEntries ? mMask + 1 : 0;
    if ((mCount + 1) * 2 <= length) return true;
    const size_t grown = std::max(kFirstTableLength, length * 2);
    auto* const entries = static_cast<Entry*>(std::calloc(grown, sizeof(Entry)));
    if (!entries) return false;
    Entry* const old = mEntries;
    mEntries = entries;
    mMask = grown - 1;
    mCount = 0;
    for (size_t slot = 0; slot < length; ++slot) {
        if (old[slot].block) Insert(old[slot].block, old[slot].size);
    }
    std::free(old);
    return true;
}

void PrivateHeap::Insert(void* block, size_t size) {
    mEntries[SlotOf(block)] = {block, size};
    ++mCount;
}

void PrivateHeap::Erase(size_t slot) {
    // Moves back each later entry of the run that the hole would cut off from its own slot.
    size_t hole = slot;
    for (size_t next = (hole + 1) & mMask; mEntries[next].block; next = (next + 1) & mMask) {
        const size_t home = Hash(mEntries[next].block) & mMask;
        if (((next - home) & mMask) >= ((next - hole) & mMask)) {
            mEntries[hole] = mEntries[next];
            hole = next;
        }
    }
    mEntries[hole] = {};
    --mCount;
}

void* PrivateHeap::Allocate(size_t size) noexcept {
    const TableLock lock(mBusy);
    if (size > mRoom || !ReserveOne()) return nullptr;
    void* const block = std::malloc(AtLeastOneByte(size));
    if (!block) return nullptr;
    Insert(block, size);
    mRoom -= size;
    return block;
}

void* PrivateHeap::Reallocate(void* block, size_t size) noexcept {
    if (!block) return nullptr;
    const TableLock lock(mBusy);
    if (!mEntries) return nullptr;
    const size_t slot = SlotOf(block);
    if (!mEntries[slot].block) return nullptr;
    const size_t room = mRoom + mEntries[slot].size;
    void* const moved = size <= room ? std::realloc(block, AtLeastOneByte(size)) : nullptr;
    if (!moved) return nullptr;
    // The same number of blocks fits the table as it is.
    Erase(slot);
    Insert(moved, size);
    mRoom = room - size;
    return moved;
}

bool PrivateHeap::Free(void* block) noexcept {
    if (!block) return true;
    {
        const TableLock lock(mBusy);
        if (!mEntries) return false;
        const size_t slot = SlotOf(block);
        if (!mEntries[slot].block) return false;
        mRoom += mEntries[slot].size;
        Erase(slot);
    }
    std::free(block);
    return true;
}

bool PrivateHeap::Holds(const void* block) const noexcept {
    if (!block) return false;
    const TableLock lock(mBusy);
    return mEntries && mEntries[SlotOf(block)].block;
}

}  // namespace VEK::Platform
