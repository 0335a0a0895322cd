#pragma once

#include <algorithm>
#include <span>
#include <utility>

#include "vek/platform/Types.h"

namespace VEK::Objects::detail {

/// Sorts positions by the keys that stand at them.
///
/// Hosts rely on the order in which equal keys come out, so the choice of the pivot and the way a
/// partition lays out its two sides are part of the contract.
template <class T>
class IndexQuickSorter {
public:
    /// `scratch` has room for as many positions as will be sorted.
    IndexQuickSorter(const T* keys, int* scratch) : mKeys(keys), mScratch(scratch) {}

    void Sort(std::span<int> range) const {
        while (range.size() > 2) {
            if (range.size() > kLongestShortRange && AllEqual(range)) range = SkipEqualKeys(range);
            const size_t pivot = Partition(range, ChoosePivot(range));
            std::span<int> shorter = range.first(pivot);
            range = range.subspan(pivot + 1);
            // Recursing only into the shorter side keeps the depth logarithmic.
            if (shorter.size() > range.size()) std::swap(shorter, range);
            Sort(shorter);
        }
        if (range.size() == 2 && Compare(range[0], range[1]) > 0) std::swap(range[0], range[1]);
    }

private:
    /// A range up to this long takes its first entry as the pivot.
    static constexpr size_t kLongestShortRange = 5;

    /// -1, 0 or 1. NaN compares equal to everything.
    int Compare(int a, int b) const { return (mKeys[a] > mKeys[b]) - (mKeys[a] < mKeys[b]); }

    /// The median of the first, middle and last entries.
    size_t ChoosePivot(std::span<const int> range) const {
        if (range.size() <= kLongestShortRange) return 0;
        const size_t last = range.size() - 1;
        const size_t middle = last / 2;
        const int order = Compare(range[0], range[middle]);
        if (order != Compare(range[0], range[last])) return 0;
        return Compare(range[middle], range[last]) == order ? middle : last;
    }

    /// Lays out the smaller entries in their order, the pivot, and the others in reverse order.
    /// Answers the pivot's new place.
    size_t Partition(std::span<int> range, size_t pivotPlace) const {
        const int pivot = range[pivotPlace];
        const T pivotKey = mKeys[pivot];
        int* smaller = range.data();
        int* others = mScratch;
        for (const auto part : {range.first(pivotPlace), range.subspan(pivotPlace + 1)}) {
            for (const int entry : part) {
                // Writing to both sides and advancing one leaves no branch to mispredict.
                const bool isSmaller = mKeys[entry] < pivotKey;
                *smaller = *others = entry;
                smaller += isSmaller;
                others += !isSmaller;
            }
        }
        *smaller = pivot;
        std::reverse_copy(mScratch, others, smaller + 1);
        return smaller - range.data();
    }

    bool AllEqual(std::span<const int> range) const {
        const T key = mKeys[range[0]];
        return std::ranges::all_of(range, [&](int entry) { return mKeys[entry] == key; });
    }

    /// Does in one pass what partitioning does to equal keys in quadratic time: each round moves
    /// the middle entry to the front and reverses the rest, so the entries leave from a gap that
    /// widens around the middle. Answers the short range that remains.
    std::span<int> SkipEqualKeys(std::span<int> range) const {
        const size_t size = range.size();
        std::ranges::copy(range, mScratch);
        size_t gapBegin = (size - 1) / 2;
        size_t gapEnd = gapBegin;
        bool reversed = false;
        for (; range.size() > kLongestShortRange; range = range.subspan(1), reversed = !reversed) {
            const size_t middle = reversed ? range.size() / 2 : (range.size() - 1) / 2;
            range[0] = middle < gapBegin ? mScratch[--gapBegin] : mScratch[gapEnd++];
        }
        std::copy(mScratch + gapEnd, mScratch + size,
                  std::copy_n(mScratch, gapBegin, range.begin()));
        if (reversed) std::ranges::reverse(range);
        return range;
    }

    const T* mKeys;
    int* mScratch;
};

}  // namespace VEK::Objects::detail
