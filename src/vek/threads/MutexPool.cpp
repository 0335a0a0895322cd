/*
 * Picks a lock from a fixed array by address, so unrelated objects may share one.
 */
#include "vek/threads/MutexPool.h"

#include <bit>
#include <climits>
#include <thread>

namespace VEK::Objects::Threads {
namespace {

constexpr int kAddressRotation = 16;

int PoolSize(float factor) {
    const float wanted = static_cast<float>(std::thread::hardware_concurrency()) * factor;
    // Written as a negation so that NaN also gives 1, as does an unknown thread count of 0.
    if (!(wanted > 0)) return 1;
    // For 2 threads and the default factor, 6.94 becomes 6 and then 7.
    return wanted < static_cast<float>(INT_MAX) ? static_cast<int>(wanted) | 1 : INT_MAX;
}

}  // namespace

template <class M>
MutexPool<M>::MutexPool(float factor) : mSize(PoolSize(factor)), mPool(NewArray<M>(mSize)) {}

template <class M>
M& MutexPool<M>::Mutex(const void* address) const {
    if (!mPool) {
        static M shared;
        return shared;
    }
    // Rotating keeps the low bits, which a shift would lose, so nearby addresses still differ.
    return mPool[std::rotr(reinterpret_cast<u64>(address), kAddressRotation) % mSize];
}

template class MutexPool<Mutex>;
template class MutexPool<SpinMutex>;

}  // namespace VEK::Objects::Threads
