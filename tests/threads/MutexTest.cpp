/*
 * Checks the mutex kinds, the guards that hold them and the pool that shares mutexes out by
 * address. Whether a mutex is held is asked through IsFree on another thread, because a recursive
 * mutex would let its own holder in again. AMutex::NetObjectCount shows how many mutexes exist,
 * which also reveals the size of a pool.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <shared_mutex>
#include <system_error>

#include "support/TestAllocator.h"
#include "threads/Contention.h"
#include "vek/strings/Intern.h"
#include "vek/threads/Lock.h"
#include "vek/threads/MutexPool.h"
#include "vek/threads/ReadWriteSpinMutex.h"
#include "vek/threads/SpinLock.h"

namespace VEK::Objects::Threads {
namespace {

template <class M>
void ExpectIdentity(const wchar_t* name) {
    const int before = AMutex::NetObjectCount();
    {
        M mutex;
        AMutex& base = mutex;
        EXPECT_EQ(AMutex::NetObjectCount(), before + 1);
        EXPECT_EQ(base.ClassName(), Intern(name));
        // A mutex answers to its own name and to AMutex, each with the matching pointer, and to
        // other names with null.
        EXPECT_EQ(base.GetInterface(Intern(name)), &mutex);
        EXPECT_EQ(base.GetInterface(Intern(L"AMutex")), &base);
        EXPECT_EQ(base.GetInterface(Intern(L"IBaseInterface")), nullptr);
    }
    EXPECT_EQ(AMutex::NetObjectCount(), before);
}

TEST(Mutexes, AreCountedAndKnowTheirNames) {
    ExpectIdentity<Mutex>(L"Mutex");
    ExpectIdentity<SpinMutex>(L"SpinMutex");
    ExpectIdentity<ReadWriteSpinMutex>(L"ReadWriteSpinMutex");
}

TEST(Mutexes, ExcludeOtherThreads) {
    Mutex mutex;
    SpinMutex spin;
    ReadWriteSpinMutex shared;
    EXPECT_TRUE(Excludes([&](int) { return Lock(mutex); }));
    EXPECT_TRUE(Excludes([&](int) { return SpinLock(spin); }));
    EXPECT_TRUE(Excludes([&](int) { return ReadWriteSpinMutex::scoped_lock(shared, true); }));

    const std::shared_lock first(shared), second(shared);
    // Two readers share the mutex, and IsFree asks for it exclusively, so they must keep it out.
    EXPECT_FALSE(IsFree(shared));
}

TEST(RecursiveMutex, IsLeftAsOftenAsItWasEntered) {
    RecursiveMutex mutex;
    mutex.lock();
    EXPECT_TRUE(mutex.try_lock());
    mutex.unlock();
    // Entered twice and left once, it still belongs to this thread.
    EXPECT_FALSE(IsFree(mutex));
    mutex.unlock();
    EXPECT_TRUE(IsFree(mutex));
}

TEST(Mutex, CopiesShareNoState) {
    Mutex held;
    const Lock lock(held);
    Mutex copy = held;
    EXPECT_TRUE(IsFree(copy));
    // Assigning a free mutex must not free the held one, since the guard above still has to unlock
    // it.
    held = copy;
    EXPECT_FALSE(IsFree(held));
}

TEST(Lock, OwnsOneMutexOnce) {
    Mutex first, second;
    Lock lock(first);
    // Taking another mutex gives the first one back. Taking the same one again does not nest, so a
    // single Release frees it.
    lock.Acquire(second);
    lock.Acquire(second);
    EXPECT_TRUE(IsFree(first));
    EXPECT_FALSE(IsFree(second));
    lock.Release();
    EXPECT_TRUE(IsFree(second));
    EXPECT_THROW(Lock().Release(), std::system_error);
}

TEST(Lock, AFailedTryOwnsNothing) {
    Mutex busy, previous;
    const Lock holder(busy);
    // The mutex is held by the test's own thread, so the failing attempt has to come from another
    // one.
    std::jthread([&] {
        Lock lock;
        EXPECT_TRUE(lock.TryAcquire(previous));
        // The previous mutex is given up even though the new one is not obtained, so the Release
        // below finds nothing to unlock and throws.
        EXPECT_FALSE(lock.TryAcquire(busy));
        EXPECT_TRUE(IsFree(previous));
        EXPECT_THAT([&] { lock.Release(); },
                    testing::Throws<std::system_error>(testing::Property(
                        &std::system_error::code, std::errc::operation_not_permitted)));
    }).join();
}

TEST(SpinLock, TakesItsOwnMutexAgain) {
    SpinMutex mutex;
    SpinLock lock(mutex);
    lock.Acquire(mutex);
    EXPECT_FALSE(IsFree(mutex));
    lock.Release();
    lock.Release();
    EXPECT_TRUE(IsFree(mutex));
}

int PoolSize(float factor) {
    const int before = AMutex::NetObjectCount();
    const MutexPool<SpinMutex> pool(factor);
    // The difference is the size only while no other mutexes are made or destroyed.
    return AMutex::NetObjectCount() - before;
}

TEST(MutexPool, HasAnOddSize) {
    EXPECT_EQ(PoolSize(2), 2 * static_cast<int>(std::thread::hardware_concurrency()) + 1);
    // Factors that come to no mutexes at all, NaN included, still leave one to lock.
    for (const float factor : {0.0f, 1e-6f, -3.0f, NAN}) EXPECT_EQ(PoolSize(factor), 1);
}

TEST(MutexPool, PicksByTheRotatedAddress) {
    const u64 size = PoolSize(3.468721f);
    const MutexPool<Mutex> pool;
    const auto indexOf = [&](u64 address) -> u64 {
        return &pool.Mutex(reinterpret_cast<void*>(address)) - &pool.Mutex(nullptr);
    };
    // The address is rotated right by 16 bits before the remainder is taken: 0x2'0000 becomes 2,
    // and the low 0x8008 of the next address moves to the top.
    EXPECT_EQ(indexOf(0x2'0000), 2u);
    EXPECT_EQ(indexOf(0x7F00'1234'8008), 0x8008'0000'7F00'1234 % size);
}

TEST(MutexPool, StillLocksWithoutMemory) {
    Testing::SweepAllocationFailures([] {
        const MutexPool<Mutex> pool;
        // The same address must lead to the same mutex even when memory ran out, or the check
        // below would find a free one.
        const Lock lock(pool.Mutex(&pool));
        EXPECT_FALSE(IsFree(pool.Mutex(&pool)));
    });
}

}  // namespace
}  // namespace VEK::Objects::Threads
