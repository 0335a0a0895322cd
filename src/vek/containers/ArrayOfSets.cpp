/*
 * Stores many integer sets as one flat member list plus a list of start offsets, so a set is read
 * as a span between two neighbouring offsets. Both rebuilding calls feed their pairs through one
 * two-pass counting sort, which counts the members of each set, turns the counts into offsets and
 * then drops each member into its place. New contents are built in local lists and swapped in at
 * the end, so a failed rebuild leaves the object as it was.
 */
#include "vek/containers/ArrayOfSets.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace VEK::Objects {
namespace {

/// Makes `list` exactly `count` zeros, or leaves it as it was.
bool AssignZeros(ListOfInts& list, int count) {
    if (!list.SetCapacity(count)) return false;
    list.SetCount(count);
    std::ranges::fill(list, 0);
    return true;
}

}  // namespace

ArrayOfSets::ArrayOfSets(int setCount, int memberCount) {
    AssignZeros(mOffsets, setCount);
    AssignZeros(mMembers, memberCount);
}

ArrayOfSets::ArrayOfSets(const ArrayOfSets& other) : HeapOperators() { *this = other; }

ArrayOfSets& ArrayOfSets::operator=(const ArrayOfSets& other) {
    if (this == &other) return *this;
    ListOfInts offsets(other.mOffsets);
    ListOfInts members(other.mMembers);
    // A copy that came out short shows in its count, so both are checked before either list is
    // swapped in.
    if (offsets.Count() == other.mOffsets.Count() && members.Count() == other.mMembers.Count()) {
        mOffsets.Swap(offsets);
        mMembers.Swap(members);
    }
    return *this;
}

ArrayOfSets::~ArrayOfSets() = default;

const int* ArrayOfSets::GetSet(int set) const {
    return detail::IsBelow(set, GetNumSets()) ? MembersOf(set).data() : nullptr;
}

int ArrayOfSets::GetSetSize(int set) const {
    return detail::IsBelow(set, GetNumSets()) ? static_cast<int>(MembersOf(set).size()) : 0;
}

int ArrayOfSets::ComputeMaxSetSize() const {
    int largest = 0;
    for (int set = 0; set < GetNumSets(); ++set) largest = std::max(largest, GetSetSize(set));
    return largest;
}

void ArrayOfSets::ConvertSizesToOffsets(ListOfInts& list) {
    // The sum is exact (ints of an int count cannot leave 64 bits), and only what is written is
    // held within the ints, so a sum beyond them cannot wrap round to an offset inside the members.
    constexpr i64 kLeast = std::numeric_limits<int>::min(), kMost = std::numeric_limits<int>::max();
    i64 sum = 0;
    for (int& entry : list) {
        // Sizes 2, 0, 3 become offsets 0, 2, 2: an empty set shares its start with the next one.
        const int size = std::exchange(entry, static_cast<int>(std::clamp(sum, kLeast, kMost)));
        sum += size;
    }
}

bool ArrayOfSets::SetSetsSize(int memberCount) { return AssignZeros(mMembers, memberCount); }

// A counting sort. `forEachPair(visit)` calls `visit(set, member)` for every pair; it may read this
// object, which changes only at the end.
template <class ForEachPair>
bool ArrayOfSets::Assign(int setCount, ForEachPair forEachPair) {
    ListOfInts offsets;
    if (!AssignZeros(offsets, setCount)) return false;

    bool valid = true;
    int memberCount = 0;
    forEachPair([&](int set, int) {
        // Once a pair fails, `valid` stays false and later pairs are skipped, so `offsets` is
        // never indexed out of range.
        valid = valid && detail::IsBelow(set, setCount) &&
                memberCount < std::numeric_limits<int>::max();
        if (!valid) return;
        ++offsets[set];
        ++memberCount;
    });
    if (!valid) return false;
    ConvertSizesToOffsets(offsets);

    // The second pass advances these cursors while `offsets` keeps the starts. Pairs (1,7), (0,5),
    // (1,8) give offsets 0, 1 and members 5, 7, 8.
    ListOfInts nextFree(offsets);
    ListOfInts members;
    if (nextFree.Count() != setCount || !AssignZeros(members, memberCount)) return false;
    forEachPair([&](int set, int member) { members[nextFree[set]++] = member; });

    mOffsets.Swap(offsets);
    mMembers.Swap(members);
    return true;
}

bool ArrayOfSets::AssignFromPairs(int setCount, int pairCount, const int* pairs) {
    if (pairCount < 0 || (pairCount > 0 && !pairs)) return false;
    return Assign(setCount, [=](auto visit) {
        // The 64-bit index keeps `2 * pair` from overflowing for large pair counts.
        for (i64 pair = 0; pair < pairCount; ++pair) visit(pairs[2 * pair], pairs[2 * pair + 1]);
    });
}

bool ArrayOfSets::AssignInverse(int setCount, const ArrayOfSets& source) {
    return Assign(setCount, [&source](auto visit) {
        for (int set = 0; set < source.GetNumSets(); ++set) {
            // Sources are visited in ascending order, which is what sorts each resulting set. A
            // member outside `setCount` fails the whole call.
            for (const int member : source.MembersOf(set)) visit(member, set);
        }
    });
}

std::span<const int> ArrayOfSets::MembersOf(int set) const {
    const int first = std::clamp(mOffsets[set], 0, mMembers.Count());
    // Using `first` as the lower bound makes a set with descending offsets empty: offsets 5, 3
    // among 10 members give 5 to 5.
    const int end = std::clamp(EndOf(set), first, mMembers.Count());
    return {mMembers.Data() + first, mMembers.Data() + end};
}

int ArrayOfSets::EndOf(int set) const {
    // The last set has no following offset, so it runs to the end of the members.
    return set + 1 < GetNumSets() ? mOffsets[set + 1] : mMembers.Count();
}

}  // namespace VEK::Objects
