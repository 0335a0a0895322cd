#pragma once

#include <span>

#include "vek/containers/ListOfInts.h"

namespace VEK::Objects {

/// Many small sets of integers in two lists: all members, set after set, and the offset at which
/// each set starts.
///
/// To build one by hand, write the sizes into `GetOffsets()`, call `ConvertSizesToOffsets` on them
/// and `SetSetsSize`, and fill `GetSets()`.
class VEK_API ArrayOfSets : public HeapOperators {
public:
    ArrayOfSets() = default;

    /// All offsets and members start as 0.
    explicit ArrayOfSets(int setCount, int memberCount = 0);

    /// Both lists are copied or, when there is no memory, neither.
    ArrayOfSets(const ArrayOfSets& other);
    ArrayOfSets& operator=(const ArrayOfSets& other);
    virtual ~ArrayOfSets();

    int GetNumSets() const { return mOffsets.Count(); }

    ListOfInts& GetOffsets() { return mOffsets; }
    const ListOfInts& GetOffsets() const { return mOffsets; }

    /// The members of all sets.
    ListOfInts& GetSets() { return mMembers; }
    const ListOfInts& GetSets() const { return mMembers; }

    /// The first member of a set; null for a set that does not exist.
    const int* GetSet(int set) const;

    /// The length of the span that `GetSet` gives: within the members, and 0 for a set that does
    /// not exist or whose offsets lie out of order.
    int GetSetSize(int set) const;
    int ComputeMaxSetSize() const;

    /// Replaces each entry by the sum of the entries before it, held within the ints: a sum
    /// beyond `INT_MAX` or below `INT_MIN` is written as that bound, while the sum goes on
    /// exactly, so the sizes that follow count from it.
    static void ConvertSizesToOffsets(ListOfInts& list);

    /// Makes room for exactly `memberCount` members, all 0. False, and nothing changes, for a
    /// negative count and when there is no memory.
    bool SetSetsSize(int memberCount);

    /// Rebuilds from `pairCount` pairs (set, member); each set keeps the order of its pairs. False,
    /// and nothing changes, when a pair names no set below `setCount` or there is no memory.
    bool AssignFromPairs(int setCount, int pairCount, const int* pairs);

    /// Rebuilds so that set e lists, in ascending order, the sets of `source` that hold e. `source`
    /// may be this object. Fails as `AssignFromPairs` does.
    bool AssignInverse(int setCount, const ArrayOfSets& source);

private:
    /// The members of an existing set, as far as its offsets lie within the member list.
    std::span<const int> MembersOf(int set) const;
    int EndOf(int set) const;

    template <class ForEachPair>
    bool Assign(int setCount, ForEachPair forEachPair);

    ListOfInts mOffsets;
    ListOfInts mMembers;
};

}  // namespace VEK::Objects
