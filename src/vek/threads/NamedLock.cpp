/*
 * Holds a mutex that is looked up by name in the shared cache. `Acquire` first counts a use and
 * then waits, so the mutex stays alive meanwhile; `Release` goes the other way round, since giving
 * back the use may delete the mutex.
 */
#include "vek/threads/NamedLock.h"

#include <type_traits>
#include <utility>

#include "vek/core/ObjModel.h"
#include "vek/threads/MutexCache.h"
#include "vek/threads/detail/CachedSpinMutex.h"

namespace VEK::Objects::Threads {
namespace {

void Enter(AMutex& cached) {
    // The kind is tested at run time, because a name in use may have the other kind than `L` asks
    // for.
    if (auto* const spinning = dynamic_cast<detail::CachedSpinMutex*>(&cached)) {
        spinning->Enter();
    } else {
        static_cast<Mutex&>(cached).lock();
    }
}

void Leave(AMutex& cached) {
    if (auto* const spinning = dynamic_cast<detail::CachedSpinMutex*>(&cached)) {
        spinning->Leave();
    } else {
        static_cast<Mutex&>(cached).unlock();
    }
}

}  // namespace

template <class L>
NamedLock<L>::NamedLock(UString* name) : mName(name) {
    Acquire();
}

template <class L>
NamedLock<L>::~NamedLock() {
    Release();
}

template <class L>
void NamedLock<L>::Reset(UString* name) {
    // Must run while `mName` is still the old name, which the cache needs to find the entry.
    Release();
    mName = name;
    Acquire();
}

template <class L>
bool NamedLock<L>::Acquire() {
    if (!mName || mHeld) return true;
    constexpr auto kAcquire =
        std::is_same_v<L, Lock> ? &MutexCache::AcquireMutex : &MutexCache::AcquireSpinMutex;
    mCache = ObjModel::GetMutexCache();
    if (!mCache || !(mCache->*kAcquire)(mName, mHeld)) return false;
    Enter(*mHeld);
    return true;
}

template <class L>
void NamedLock<L>::Release() {
    if (!mHeld) return;
    // Clearing `mHeld` here makes a second `Release` do nothing.
    Leave(*std::exchange(mHeld, nullptr));
    mCache->Release(mName);
}

template class NamedLock<Lock>;
template class NamedLock<SpinLock>;

}  // namespace VEK::Objects::Threads
