#pragma once

#include "vek/containers/Elements.h"
#include "vek/memory/New.h"
#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Objects {

class BitArray;

/// How a full table grows. Every value but 0 means exact growth.
enum ETableReallocationPolicy : int { kGrowGeometrically = 0, kGrowExactly = 1 };

/// A growable column of numbers, with the searching, sorting and reordering that sorted data
/// needs. Hosts use it as `IntTable` and `FloatTable`.
///
/// Values that a call adds without writing them are unset. A call that answers false has changed
/// nothing: an argument was out of range, or there was no memory. A table that gets no memory when
/// it is built is empty.
template <class T>
class VEK_API NumberTable : public HeapOperators {
public:
    NumberTable() = default;

    /// `count` unset values.
    explicit NumberTable(int count);

    /// `count` values from `values`, in room for `allocation`.
    NumberTable(int allocation, int count, const T* values);

    /// A copy has its source's allocation and policy.
    NumberTable(const NumberTable& other);
    NumberTable& operator=(const NumberTable& other);

    /// Takes the other table's values, growing only when they do not fit. The policy stays.
    bool CopyFrom(const NumberTable& other);

    /// Gives `out` the count `count`, and as many of this table's values as fit.
    bool CloneAndResize(int count, NumberTable& out) const;

    /// Gives `out` the count `count`, and as many as fit of the values whose position is not set in
    /// `deleted`.
    bool CloneAndDelete(const BitArray& deleted, int count, NumberTable& out) const;

    /// `room`, the size of `destination`, must be at least the count.
    bool CopyToArray(T* destination, unsigned room) const;

    int Count() const { return mCount; }

    /// Sets the count, growing to exactly that when the allocation is smaller.
    bool Count(int count);

    int Allocation() const { return mAllocation; }

    /// Moves to a block of exactly `allocation` slots, dropping the values that do not fit.
    bool Allocation(int allocation);

    ETableReallocationPolicy ReallocationPolicy() const { return mPolicy; }
    void ReallocationPolicy(ETableReallocationPolicy policy) { mPolicy = policy; }

    /// Null while the allocation is 0.
    T* Array() { return mValues.get(); }
    const T* Array() const { return mValues.get(); }

    /// An index outside the allocation refers to a spare value.
    T& operator[](int index) { return Slot(index); }
    const T& operator[](int index) const { return Slot(index); }

    /// -1 when no value has that index.
    T Value(int index) const { return detail::IsBelow(index, mCount) ? mValues[index] : T(-1); }

    /// The bytes that the table accounts for: its block and a fixed 16.
    u64 ObjectSize() const;

    /// Overwrites every value.
    void InitializeTo(T value);

    /// Under exact growth a full table takes `step` slots more than it needs, and a negative `step`
    /// makes it grow geometrically.
    bool Append(T value, int step = 0) {
        if (mCount < mAllocation) [[likely]] {
            mValues[mCount++] = value;
            return true;
        }
        return AppendToFull(value, step);
    }

    /// `values` may point into this table.
    bool Append(int count, const T* values);

    /// Inserts before the value at `position`; `Count()` appends.
    bool Insert(int position, T value);
    bool Insert(int position, int count, const T* values);

    /// Removes up to `count` values from `first` on. A negative `first` counts as 0.
    void Delete(int first, int count = 1);

    /// Removes each value whose position is set in `deleted`, keeping the order.
    void DeleteSet(const BitArray& deleted);

    /// Where `value` belongs in an ascending table, or in its range [first, last): the index of an
    /// equal value, else of the first greater one, else the end. 0 when `first` is past the values.
    /// It guesses by interpolation while the values rise evenly and bisects where they do not, so
    /// it takes O(log n) steps.
    int FindPosition(T value) const { return FindPosition(value, 0, mCount); }
    int FindPosition(T value, int first, int last) const;

    /// The index of a value equal to `value` in an ascending table, or -1.
    int Lookup(T value) const;

    /// Writes the `Count()` positions in the ascending order of their values, which do not move.
    /// Equal values come in a fixed order, but not in that of the table: the order in which the
    /// table's `IntTableQuickSorter` or `FloatTableQuickSorter` leaves the positions 0, 1, 2, ...
    /// Without memory the positions are left unsorted. Values that strictly rise or strictly fall
    /// take one pass.
    bool GetSortingPermutation(int* permutation) const;

    /// Value i becomes the former value `permutation[i]`.
    bool Permute(const int* permutation);

    /// Moves the values towards higher indices, or lower ones for a negative distance, with those
    /// that leave at one end coming back at the other.
    void Rotate(int distance);

private:
    T& Slot(int index) const {
        return detail::IsBelow(index, mAllocation) ? mValues[index] : detail::SpareElement<T>();
    }

    bool IsGeometric() const { return mPolicy == kGrowGeometrically; }

    /// Takes a block of `allocation` slots that starts with `count` values.
    bool Reallocate(int allocation, int count, const T* values);

    /// `Append` of one value to a table whose allocation is taken.
    bool AppendToFull(T value, int step);

    /// Appends, growing to `grownAllocation` when the values do not fit.
    bool AppendGrowingTo(i64 grownAllocation, int count, const T* values);

    int mCount = 0;
    int mAllocation = 0;
    OwnedArray<T> mValues;
    ETableReallocationPolicy mPolicy = kGrowGeometrically;
};

extern template class NumberTable<int>;
extern template class NumberTable<float>;

class VEK_API IntTable : public NumberTable<int> {
public:
    using NumberTable::Append;
    using NumberTable::NumberTable;

    /// `other` may be this table.
    bool Append(const IntTable& other) { return Append(other.Count(), other.Array()); }
};

class VEK_API FloatTable : public NumberTable<float> {
public:
    using NumberTable::NumberTable;
};

}  // namespace VEK::Objects
