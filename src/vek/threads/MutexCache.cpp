/*
 * Hands out mutexes by name and counts their uses, with `mGuard` held around the map, the counts
 * and the free list. The release that brings a count to 0 recycles or deletes the mutex and drops
 * the name. A retired cache deletes itself once no name is left, so a caller must not touch it
 * after `Retire` or its own last `Release`.
 */
#include "vek/threads/MutexCache.h"

#include "vek/threads/Mutex.h"
#include "vek/threads/detail/CachedSpinMutex.h"

namespace VEK::Objects::Threads {
namespace {

constexpr int kFreeListCapacity = 4;

}  // namespace

MutexCache::MutexCache() : mFreeList(kFreeListCapacity) {}

MutexCache::~MutexCache() {
    const SpinLock lock(mGuard);
    DestroyFreeList();
}

template <class Kind>
Owned<AMutex> MutexCache::RecycledOrNew() {
    for (int i = 0; mRecycle && i < mFreeList.Count(); ++i) {
        // A free mutex of another kind casts to null and stays in the list.
        if (Owned<AMutex> recycled{dynamic_cast<Kind*>(mFreeList[i])}) {
            mFreeList.RemoveAt(i);
            return recycled;
        }
    }
    return Owned<AMutex>(New<Kind>());
}

template <class Kind>
bool MutexCache::Acquire(UString* name, AMutex*& mutex) {
    mutex = nullptr;
    if (!name) return false;
    const SpinLock lock(mGuard);
    CacheValue<AMutex*>* entry = mNamedMutexes.Find(name);
    if (!entry) {
        Owned<AMutex> fresh = RecycledOrNew<Kind>();
        // If the map cannot grow, the second `Find` returns null and `fresh` deletes the mutex;
        // ownership passes to the entry only after that.
        if (fresh) mNamedMutexes.Add(name, {});
        entry = mNamedMutexes.Find(name);
        if (!entry) return false;
        entry->mutex = fresh.release();
    }
    ++entry->useCount;
    mutex = entry->mutex;
    return true;
}

bool MutexCache::AcquireMutex(UString* name, AMutex*& mutex) { return Acquire<Mutex>(name, mutex); }

bool MutexCache::AcquireSpinMutex(UString* name, AMutex*& mutex) {
    return Acquire<detail::CachedSpinMutex>(name, mutex);
}

bool MutexCache::Release(UString* name) {
    SpinLock lock(mGuard);
    CacheValue<AMutex*>* const entry = mNamedMutexes.Find(name);
    if (!entry) return false;
    if (--entry->useCount == 0) {
        if (!RecycleFreeMutex(entry->mutex)) DeleteObject(entry->mutex);
        mNamedMutexes.Remove(name);
        DeleteIfDone(lock);
    }
    return true;
}

void MutexCache::Retire() {
    SpinLock lock(mGuard);
    mIsRetired = true;
    DeleteIfDone(lock);
}

void MutexCache::DeleteIfDone(SpinLock& lock) {
    if (!mIsRetired || mNamedMutexes.Count() > 0) return;
    // The guard is a member, so it must be unlocked before the cache goes, or `lock` would later
    // unlock freed memory.
    lock.Release();
    delete this;
}

bool MutexCache::RecycleFreeMutex(AMutex* mutex) {
    // On false the mutex still belongs to the caller, which has to delete it.
    return mRecycle && mFreeList.Count() < mFreeList.Capacity() - 1 && mFreeList.Add(mutex);
}

void MutexCache::DestroyFreeList() {
    for (AMutex* const mutex : mFreeList) DeleteObject(mutex);
    mFreeList.Clear();
}

}  // namespace VEK::Objects::Threads
