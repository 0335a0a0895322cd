/*
 * Checks _HashMap, in large part against a plain vector of entries. The expected order is by
 * bucket, which is the hash modulo the capacity, and within a bucket by age; listing by index and
 * iterating must both give it. Keys are mostly interned strings, compared by address. Further
 * tests cover null keys, wide hashes, reference counts, bad sizes and running out of memory.
 */
#include <map>
#include <string>
#include <typeinfo>

#include "containers/Model.h"
#include "support/TestAllocator.h"
#include "vek/containers/StringHashes.h"
#include "vek/core/AutoPtr.h"
#include "vek/math/Vector.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

using IntMap = _HashMap<int, UString*>;
using Entries = std::vector<std::pair<UString*, int>>;

// Interning gives equal text one address, so repeated calls with the same number name the same
// key.
UString* Key(int n) { return Intern(std::to_wstring(n * 37).c_str()); }

Entries Listed(const IntMap& map) {
    Entries entries;
    for (int i = 0; i < map.Count(); ++i) entries.emplace_back(map.KeyAt(i), *map.ValueAt(i));
    return entries;
}

Entries Iterated(const IntMap& map) {
    Entries entries;
    // The iterator starts before the first entry, so MoveNext has to come before Current.
    for (auto it = map.GetIterator(); it.MoveNext();) {
        entries.emplace_back(it.Current().key, it.Current().value);
    }
    return entries;
}

TEST(HashMap, FollowsAVectorSortedByBucket) {
    Dice dice(3);
    StringToIntHash map;
    Entries model;
    unsigned buckets = 41;
    // Holds `buckets` by reference, so it follows each change of capacity below.
    const auto bucketOf = [&](const auto& entry) { return entry.first->HashCode() % buckets; };
    for (int step = 1; step < 3000; ++step) {
        SCOPED_TRACE(step);
        UString* const key = Key(dice(0, 30));
        const auto found = std::ranges::find(model, key, &Entries::value_type::first);
        const bool present = found != model.end();
        ASSERT_EQ(map.Contains(key), present);
        // Stored values are never negative, so -1 can stand for a missing key.
        ASSERT_EQ(map.Find(key) ? *map.Find(key) : -1, present ? found->second : -1);

        switch (dice(0, 6)) {
            // Add does not look for the key: a second Add makes a second entry. Lookups and Remove
            // then take the older one, as `find` does in the model.
            case 0: ASSERT_EQ(map.Add(key, step), model.emplace_back(key, step).second); break;
            case 1:
                ASSERT_EQ(map.FindOrAdd(key, step), present ? found->second : step);
                if (!present) model.emplace_back(key, step);
                break;
            case 2:
                // A missing key is first entered with 0, so it ends up with 5.
                map[key] += 5;
                (present ? *found : model.emplace_back(key, 0)).second += 5;
                break;
            case 3:
                buckets = dice(1, 50);
                ASSERT_TRUE(map.SetCapacity(buckets));
                break;
            // Three of the seven draws remove, which balances the three that may add.
            default:
                ASSERT_EQ(map.Remove(key), present);
                if (present) model.erase(found);
        }
        // The stable sort keeps entries of one bucket in their former order, which is also what a
        // change of capacity must do.
        std::ranges::stable_sort(model, {}, bucketOf);
        ASSERT_EQ(Listed(map), model);
        ASSERT_EQ(Iterated(map), model);
        ASSERT_EQ(map.Capacity(), static_cast<int>(buckets));
        ASSERT_EQ(map.Count(0), std::ranges::count(model, 0u, bucketOf));
    }
}

TEST(HashMap, KeysAreAddressesAndNullIsOne) {
    StringToObjHash map;
    EXPECT_EQ(map.Capacity(), 41);
    // Same text at another address, hence a different key.
    UString twin(*Key(1));
    map.Add(Key(1), &twin);
    EXPECT_FALSE(map.Contains(&twin));

    map[nullptr] = &map;
    EXPECT_TRUE(map.Contains(nullptr));
    EXPECT_EQ(map[nullptr], &map);
    // Find gives null for the null key although the entry exists; Contains and the index operator
    // do reach it.
    EXPECT_EQ(map.Find(nullptr), nullptr);
    EXPECT_EQ(map.Count(), 2);
}

TEST(HashMap, UsesAllSixtyFourBitsOfAHashAndComparesVectorsByValue) {
    struct HighBitHasher {
        u64 operator()(const vec3<double>&) const { return u64{1} << 40; }
    };
    _HashMap<int, vec3<double>, HighBitHasher> map(1000);
    map.Add({0, 1, 2}, 7);
    // The full hash leaves 776 when divided by 1000. Its low 32 bits are all zero and would lead
    // to bucket 0.
    EXPECT_EQ(map.Count(776), 1) << "2^40 = 1,099,511,627,776";
    // -0.0 equals 0 as a number though its bits differ, so keys must not be compared as raw
    // memory.
    EXPECT_TRUE(map.Contains({-0.0, 1, 2}));
    EXPECT_FALSE(map.Contains({0, 1, 3}));
}

TEST(HashMap, CountedValuesHoldOneReferenceAnEntry) {
    Counted object;
    {
        _HashMap<AutoPtr<Counted>, UString*> map(1);
        for (int n = 0; n < 5; ++n) map.Add(Key(n), &object);
        // Moving the entries to new buckets must leave the count at one reference for each of the
        // five.
        map.SetCapacity(3);
        EXPECT_EQ(object.RefCount(), 5);
        map.Remove(Key(1));
        EXPECT_EQ(object.RefCount(), 4);
        // The clone holds its own references: 4 + 4 = 8. Clearing the map gives back only the
        // map's four.
        const Owned<IClone> clone(map.Clone());
        EXPECT_EQ(object.RefCount(), 8);
        map.Clear();
        EXPECT_EQ(object.RefCount(), 4);
        EXPECT_EQ(map.Count(), 0);
    }
    EXPECT_EQ(object.RefCount(), 0);
}

TEST(HashMap, BadSizesAndIndicesAreHarmless) {
    IntMap map;
    map[Key(1)] = 1;
    EXPECT_FALSE(map.SetCapacity(0));
    EXPECT_FALSE(map.SetCapacity(-1));
    EXPECT_EQ(map.ValueAt(-1), nullptr);
    EXPECT_EQ(map.KeyAt(1), nullptr);
    EXPECT_EQ(map.Count(41), 0);
    EXPECT_EQ(Listed(map), (Entries{{Key(1), 1}}));

    // With no buckets there is nowhere to keep an entry, yet the index operator must return a
    // reference. What is written to it must not be seen by the next lookup.
    IntMap bucketless(0);
    bucketless[Key(1)] = 1;
    EXPECT_EQ(bucketless[Key(1)], 0);
    EXPECT_FALSE(bucketless.Remove(Key(1)));
    EXPECT_EQ(bucketless.Count(), 0);
}

TEST(HashMap, KeepsAndClonesAllEntriesOrNoneWhenMemoryRunsOut) {
    SweepAllocationFailures([] {
        StringToIntHash map;
        std::map<UString*, int> model;
        for (int n = 0; n < 12; ++n) {
            Succeeds([&] { return map[Key(n)] = n; });
            // The map itself tells whether the entry went in; the result of Succeeds is not used,
            // as the assigned value may be 0.
            if (map.Contains(Key(n))) model[Key(n)] = n;
        }
        // Whether this succeeds decides the order of the entries but must not lose one, so they
        // are compared without regard to order.
        Succeeds([&] { return map.SetCapacity(2); });
        EXPECT_THAT(Listed(map),
                    testing::UnorderedElementsAreArray(Entries(model.begin(), model.end())));

        if (const Owned<IClone> clone{map.Clone()}) {
            const IClone& cloned = *clone;
            // The cast below relies on this exact type.
            ASSERT_EQ(typeid(cloned), typeid(IntMap));
            EXPECT_EQ(Listed(static_cast<const IntMap&>(cloned)), Listed(map));
        }
    });
}

}  // namespace
}  // namespace VEK::Objects
