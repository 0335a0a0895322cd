/*
 * Creates the shared cache on first use without a lock and destroys it on request; both go through
 * atomic access to mInstance.
 */
#include "vek/primitives/PrimitiveCache.h"

#include <atomic>

#include "vek/memory/New.h"

namespace VEK::Objects {

template class _HashTable<_KeyValue<AutoPtr<APrimitive>, UString*>, UString*,
                          _KeyValueHasher<AutoPtr<APrimitive>, UString*, _Hasher<UString*>>>;
template class _HashMap<AutoPtr<APrimitive>, UString*>;

PrimitiveCache* PrimitiveCache::mInstance = nullptr;

PrimitiveCache::PrimitiveCache() = default;
PrimitiveCache::~PrimitiveCache() = default;

PrimitiveCache* PrimitiveCache::Instance() {
    const std::atomic_ref instance(mInstance);
    PrimitiveCache* existing = instance.load();
    if (existing) return existing;

    // Before the library is started, primitives on several threads may get here together.
    Owned<PrimitiveCache> created(New<PrimitiveCache>());
    // The first thread to swap wins. For a loser the exchange loads the winner's pointer into
    // `existing`, and `created` frees the spare cache. A failed allocation leaves null in place,
    // so a later call tries again.
    return instance.compare_exchange_strong(existing, created.get()) ? created.release() : existing;
}

void PrimitiveCache::Destroy() { DeleteObject(std::atomic_ref(mInstance).exchange(nullptr)); }

}  // namespace VEK::Objects
