#pragma once

#include "vek/memory/New.h"
#include "vek/threads/Mutex.h"
#include "vek/threads/SpinMutex.h"

namespace VEK::Objects::Threads {

/// A fixed set of locks shared out by address, for objects that are too many to have one each.
template <class M>
class VEK_API MutexPool : public HeapOperators {
public:
    static constexpr float kDefaultFactor = 3.468721f;

    /// Has `factor` locks for each hardware thread, truncated and then made odd.
    explicit MutexPool(float factor = kDefaultFactor);

    /// Always the same lock for one address. Pools that got no memory all share a single lock.
    M& Mutex(const void* address) const;

private:
    int mSize;
    OwnedArray<M> mPool;
};

extern template class MutexPool<Mutex>;
extern template class MutexPool<SpinMutex>;

}  // namespace VEK::Objects::Threads
