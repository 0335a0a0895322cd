/*
 * Checks MutexCache, which counts the uses of a name and hands out the mutex that belongs to it,
 * and NamedLock, which locks the mutex of a name. The cache tests make a cache of their own. The
 * NamedLock tests share the one of the Runtime, so they finish by checking that their name has
 * left it.
 */
#include "vek/threads/NamedLock.h"

#include <gtest/gtest.h>

#include <array>
#include <variant>

#include "support/Runtime.h"
#include "support/TestAllocator.h"
#include "threads/Contention.h"
#include "vek/strings/Intern.h"
#include "vek/threads/MutexCache.h"

namespace VEK::Objects::Threads {
namespace {

using Testing::Runtime;

/// Asking gives a use back, so this is only for names that ought to be gone.
bool HasLeftTheCache(UString* name) { return !Runtime::GetMutexCache()->Release(name); }

TEST(MutexCache, CountsTheUsesOfAName) {
    MutexCache cache;
    UString* const name = Intern(L"counted");
    AMutex *first = nullptr, *second = nullptr;
    ASSERT_TRUE(cache.AcquireMutex(name, first));
    ASSERT_TRUE(cache.AcquireMutex(name, second));
    EXPECT_EQ(first, second);
    EXPECT_TRUE(cache.Release(name));
    EXPECT_TRUE(cache.Release(name));
    // Two uses allow two releases. A third finds no such name, and a null name is refused both
    // ways.
    EXPECT_FALSE(cache.Release(name));
    EXPECT_FALSE(cache.Release(nullptr));
    EXPECT_FALSE(cache.AcquireMutex(nullptr, first));
}

TEST(MutexCache, KeepsThreeMutexesForNamesOfTheirKind) {
    const int before = AMutex::NetObjectCount();
    {
        MutexCache cache;
        const int empty = AMutex::NetObjectCount();
        const std::array names = {Intern(L"a"), Intern(L"b"), Intern(L"c"), Intern(L"d")};
        std::array<AMutex*, 4> made = {};
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(cache.AcquireMutex(names[i], made[i]));
        for (UString* const name : names) cache.Release(name);
        // Of the four mutexes given back, three are kept for reuse and one is destroyed.
        EXPECT_EQ(AMutex::NetObjectCount(), empty + 3);

        AMutex* mutex = nullptr;
        // The three kept ones are of the other kind, so this name gets a new mutex although it had
        // a Mutex before.
        ASSERT_TRUE(cache.AcquireSpinMutex(names[0], mutex));
        EXPECT_EQ(mutex->ClassName(), SpinMutex::InterfaceID());
        ASSERT_TRUE(cache.AcquireMutex(names[3], mutex));
        // A kept mutex is not tied to its old name: "d" now gets the one that "a" had, the first
        // to be given back.
        EXPECT_EQ(mutex, made[0]);
        // Only "a" and "d" are in use by now. Releasing the other two changes nothing.
        for (UString* const name : names) cache.Release(name);
    }
    EXPECT_EQ(AMutex::NetObjectCount(), before);
}

TEST(MutexCache, AFailedAcquisitionLeavesNoTrace) {
    UString* const name = Intern(L"scarce");
    Testing::SweepAllocationFailures([&] {
        MutexCache cache;
        AMutex* mutex = nullptr;
        const bool acquired = cache.AcquireMutex(name, mutex);
        EXPECT_EQ(mutex != nullptr, acquired);
        // A failure must not count as a use, so there is something to release exactly when the
        // acquisition succeeded.
        EXPECT_EQ(cache.Release(name), acquired);
    });
}

TEST(NamedLock, ExcludesThreadsThatRaceForAName) {
    UString* const name = Intern(L"raced");
    EXPECT_TRUE(Excludes([&](int) { return NamedLock<Lock>(name); }));
    EXPECT_TRUE(Excludes([&](int) { return NamedLock<SpinLock>(name); }));
    EXPECT_TRUE(HasLeftTheCache(name));
}

TEST(NamedLock, BothKindsExcludeEachOther) {
    using Either = std::variant<NamedLock<Lock>, NamedLock<SpinLock>>;
    UString* const name = Intern(L"mixed");
    // A use that is held throughout fixes the kind of the name's mutex.
    for (const auto acquire : {&MutexCache::AcquireMutex, &MutexCache::AcquireSpinMutex}) {
        AMutex* mutex = nullptr;
        ASSERT_TRUE((Runtime::GetMutexCache()->*acquire)(name, mutex));
        EXPECT_TRUE(Excludes([&](int thread) {
            // Even threads come with a Lock and odd ones with a SpinLock, so in both rounds one of
            // them meets a mutex of the other kind.
            return thread % 2 == 0 ? Either(std::in_place_index<0>, name)
                                   : Either(std::in_place_index<1>, name);
        }));
        Runtime::GetMutexCache()->Release(name);
    }
    EXPECT_TRUE(HasLeftTheCache(name));
}

TEST(NamedLock, ItsHolderEntersAgainWithEitherKind) {
    UString* const name = Intern(L"nested");
    NamedLock<SpinLock> outer(name);
    NamedLock<Lock> inner(name);
    AMutex* mutex = nullptr;
    // This third use keeps the mutex in the cache, so it can still be examined after both locks
    // have let go.
    ASSERT_TRUE(Runtime::GetMutexCache()->AcquireSpinMutex(name, mutex));
    outer.Reset(nullptr);
    // The inner lock entered separately, so the mutex stays held when the outer one leaves.
    EXPECT_FALSE(IsFree(dynamic_cast<SpinMutex&>(*mutex)));
    inner.Reset(Intern(L"another"));
    EXPECT_TRUE(IsFree(dynamic_cast<SpinMutex&>(*mutex)));
    Runtime::GetMutexCache()->Release(name);
    EXPECT_TRUE(HasLeftTheCache(name));
}

}  // namespace
}  // namespace VEK::Objects::Threads
