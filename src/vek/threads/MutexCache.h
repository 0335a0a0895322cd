#pragma once

#include "vek/containers/HashMap.h"
#include "vek/containers/UnorderedList.h"
#include "vek/strings/UString.h"
#include "vek/threads/SpinLock.h"
#include "vek/threads/SpinMutex.h"

namespace VEK::Objects::Threads {

/// Keeps a mutex under an interned name from its first use until its last is given back. Any
/// thread may use it. `NamedLock` works through the process-wide one.
class VEK_API MutexCache : public HeapOperators {
public:
    template <class MutexPointer>
    struct CacheValue {
        MutexPointer mutex = nullptr;
        int useCount = 0;
    };

    MutexCache();

    /// Mutexes that are still in use are left to their holders.
    ~MutexCache();

    /// Count one more use of the name's mutex, without locking it. A name that is not in use gets a
    /// `Mutex` or a `SpinMutex`; one that is keeps the kind it has. False, with `mutex` null, for a
    /// null name and when there is no memory.
    bool AcquireMutex(UString* name, AMutex*& mutex);
    bool AcquireSpinMutex(UString* name, AMutex*& mutex);

    /// Counts one use less. False when the name is not in use.
    bool Release(UString* name);

    /// Deletes a cache on the heap: at once or, while names are in use, with their last `Release`.
    void Retire();

protected:
    /// Keeps up to three mutexes for later names; false when this one is not kept.
    bool RecycleFreeMutex(AMutex* mutex);
    void DestroyFreeList();

    _HashMap<CacheValue<AMutex*>, UString*> mNamedMutexes;
    SpinMutex mGuard;
    bool mRecycle = true;
    _UnorderedList<AMutex*> mFreeList;

private:
    template <class Kind>
    bool Acquire(UString* name, AMutex*& mutex);
    template <class Kind>
    Owned<AMutex> RecycledOrNew();

    /// Frees `lock`, which holds the guard, if it deletes the cache.
    void DeleteIfDone(SpinLock& lock);

    bool mIsRetired = false;
};

}  // namespace VEK::Objects::Threads
