#pragma once

#include "vek/containers/NumberTable.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// Sorts an array of positions by the order that a derived class gives in `Compare`.
///
/// The sort is a quicksort without recursion whose pivots and partitions are fixed, so a host sees
/// the same sequence of `Compare` calls for the same input. It is not stable: entries that compare
/// equal to a pivot come to lie above it in the reverse of their order.
///
/// That order costs quadratic time where many entries compare equal: 100,000 equal keys take
/// about 18 seconds (10,000 about 0.15 s), against about 20 ms for 100,000 distinct ones, and two
/// values among 100,000 keys take about 6 s. `NumberTable::GetSortingPermutation` gives the same
/// order in O(n log n) time.
class VEK_API AIndexQuickSorter {
public:
    AIndexQuickSorter() = default;
    AIndexQuickSorter(const AIndexQuickSorter&) = default;
    AIndexQuickSorter& operator=(const AIndexQuickSorter&) = default;

    /// Negative when position `i` comes before position `j`, positive when after, 0 when they may
    /// come in either order. This one treats all positions as equal, and answers 1 when they are
    /// the same position.
    virtual int Compare(int i, int j);

    virtual ~AIndexQuickSorter();

    /// Orders the `count` positions at `indices` by `Compare`. False, with the positions as they
    /// were, when there is no memory for the work arrays or `indices` is null.
    bool Sort(int count, int* indices);

private:
    int ChoosePivot(const int* indices, int low, int high);

    /// Moves the entries that come before the pivot below it and the others above it, through
    /// `buffer`, and answers where the pivot lands.
    int Partition(int* indices, int* buffer, int low, int high, int pivot);
};

/// Orders positions of a number table by their values: the sorter of `IntTable` and `FloatTable`.
/// A NaN compares equal to every value. The table must outlive the sorter.
template <class T>
class VEK_API NumberTableQuickSorter : public AIndexQuickSorter {
public:
    explicit NumberTableQuickSorter(const NumberTable<T>& table) : mTable(&table) {}

    /// -1 when value `i` is less than value `j`, 1 when it is greater, else 0. A position that
    /// holds no value counts as the value -1.
    int Compare(int i, int j) override;

private:
    const NumberTable<T>* mTable;
};

extern template class NumberTableQuickSorter<int>;
extern template class NumberTableQuickSorter<float>;

class VEK_API IntTableQuickSorter : public NumberTableQuickSorter<int> {
public:
    using NumberTableQuickSorter::NumberTableQuickSorter;
};

class VEK_API FloatTableQuickSorter : public NumberTableQuickSorter<float> {
public:
    using NumberTableQuickSorter::NumberTableQuickSorter;
};

}  // namespace VEK::Objects
