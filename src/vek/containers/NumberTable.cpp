#include "vek/containers/NumberTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <type_traits>
#include <utility>

#include "vek/containers/BitArray.h"
#include "vek/containers/detail/IndexQuickSorter.h"
#include "vek/memory/SmallBuffer.h"

namespace VEK::Objects {
namespace {

constexpr i64 kMaxAllocation = std::numeric_limits<int>::max();
constexpr u64 kAccountedOverhead = 16;

/// The ranges may overlap, and may be null when `count` is 0.
template <class T>
void CopyValues(const T* from, int count, T* to) {
    if (count > 0) std::memmove(to, from, count * sizeof(T));
}

/// Copies, in order, at most `room` of the values that `deleted` does not mark, and answers how
/// many. `to` may be `from`.
template <class T>
int CopyKept(const T* from, int count, const BitArray& deleted, T* to, int room) {
    int kept = 0;
    for (int position = 0; position < count && kept < room; ++position) {
        if (!deleted[position]) to[kept++] = from[position];
    }
    return kept;
}

float Difference(int a, int b) { return static_cast<float>(i64{a} - b); }
float Difference(float a, float b) { return a - b; }

/// Where `value` would lie, strictly between `low` and `high`, if the values rose evenly.
template <class T>
int Probe(const T* values, int low, int high, T value) {
    const float span = Difference(values[high], values[low]);
    const float t = Difference(value, values[low]) / span;
    // Infinities and NaN give nothing to interpolate by; integers are always finite, and lie
    // between those at `low` and `high`.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(span) || !(t >= 0 && t <= 1)) return std::midpoint(low, high);
    }
    const float guess = static_cast<float>(low + 1) * (1 - t) + static_cast<float>(high - 1) * t;
    return static_cast<int>(std::clamp<i64>(static_cast<i64>(guess), low + 1, high - 1));
}

/// Below this many values, bisection is as quick as any guess.
constexpr int kBisectionWidth = 16;

/// The place of a `value` that lies above the value at `low` and not above the one at `high`.
/// Where the values rise evenly a probe or two finds it. Where they do not, or where a probe
/// leaves more than half of the range, bisection takes over: the search takes O(log n) probes.
template <class T>
int InterpolationSearch(const T* values, int low, int high, T value) {
    while (high - low > kBisectionWidth) {
        // A middle value far from the middle of the span tells, for the price of the step of
        // bisection that reads it anyway, that a guess would land far from the place.
        const float span = Difference(values[high], values[low]);
        const float half = Difference(values[std::midpoint(low, high)], values[low]);
        if (!(half >= span / 4 && half <= span * 3 / 4)) break;
        const int width = high - low;
        const int probe = Probe(values, low, high, value);
        // A probe beside the place ends the search, as one on an even rise mostly is. The side
        // is chosen without a branch: it is the one that a processor cannot foresee.
        const bool below = values[probe] < value;
        const int before = below ? probe : probe - 1;
        if ((values[before] < value) & !(values[before + 1] < value)) return before + 1;
        low = below ? probe : low;
        high = below ? high : probe;
        if (2 * (high - low) > width) break;
    }
    return static_cast<int>(std::lower_bound(values + low + 1, values + high, value) - values);
}

}  // namespace

template <class T>
NumberTable<T>::NumberTable(int count) {
    Count(count);
}

template <class T>
NumberTable<T>::NumberTable(int allocation, int count, const T* values) {
    count = values ? std::max(count, 0) : 0;
    Reallocate(std::max(allocation, count), count, values);
}

template <class T>
NumberTable<T>::NumberTable(const NumberTable& other) : HeapOperators() {
    *this = other;
}

template <class T>
NumberTable<T>& NumberTable<T>::operator=(const NumberTable& other) {
    if (this != &other && Reallocate(other.mAllocation, other.mCount, other.Array())) {
        mPolicy = other.mPolicy;
    }
    return *this;
}

template <class T>
bool NumberTable<T>::CopyFrom(const NumberTable& other) {
    return other.CloneAndResize(other.mCount, *this);
}

template <class T>
bool NumberTable<T>::CloneAndResize(int count, NumberTable& out) const {
    const int copied = std::min(count, mCount);
    if (!out.Count(count)) return false;
    CopyValues(Array(), copied, out.Array());
    return true;
}

template <class T>
bool NumberTable<T>::CloneAndDelete(const BitArray& deleted, int count, NumberTable& out) const {
    const int sourceCount = mCount;  // `out` may be this table
    if (!out.Count(count)) return false;
    CopyKept(Array(), sourceCount, deleted, out.Array(), count);
    return true;
}

template <class T>
bool NumberTable<T>::CopyToArray(T* destination, unsigned room) const {
    if (std::cmp_less(destination ? room : 0, mCount)) return false;
    CopyValues(Array(), mCount, destination);
    return true;
}

template <class T>
bool NumberTable<T>::Count(int count) {
    if (count < 0 || (count > mAllocation && !Allocation(count))) return false;
    mCount = count;
    return true;
}

template <class T>
bool NumberTable<T>::Allocation(int allocation) {
    return allocation >= 0 && Reallocate(allocation, std::min(mCount, allocation), Array());
}

template <class T>
u64 NumberTable<T>::ObjectSize() const {
    return sizeof(T) * mAllocation + kAccountedOverhead;
}

template <class T>
void NumberTable<T>::InitializeTo(T value) {
    std::fill_n(Array(), mCount, value);
}

template <class T>
bool NumberTable<T>::AppendToFull(T value, int step) {
    const i64 spare = IsGeometric() || step < 0 ? mAllocation : step;
    return AppendGrowingTo(spare + mCount + 1, 1, &value);
}

template <class T>
bool NumberTable<T>::Append(int count, const T* values) {
    const i64 spare = IsGeometric() ? mAllocation : 0;
    return AppendGrowingTo(spare + mCount + count, count, values);
}

template <class T>
bool NumberTable<T>::Insert(int position, T value) {
    return Insert(position, 1, &value);
}

template <class T>
bool NumberTable<T>::Insert(int position, int count, const T* values) {
    if (position < 0 || position > mCount) return false;
    // Appending first leaves the table's own values in place for as long as they are read.
    const i64 room = IsGeometric() ? 2 * i64{mAllocation} : mCount;
    if (!AppendGrowingTo(room + count, count, values)) return false;
    std::rotate(Array() + position, Array() + mCount - count, Array() + mCount);
    return true;
}

template <class T>
void NumberTable<T>::Delete(int first, int count) {
    first = std::max(first, 0);
    count = std::min(count, mCount - first);
    if (count <= 0) return;
    mCount -= count;
    CopyValues(Array() + first + count, mCount - first, Array() + first);
}

template <class T>
void NumberTable<T>::DeleteSet(const BitArray& deleted) {
    mCount = CopyKept(Array(), mCount, deleted, Array(), mCount);
}

template <class T>
int NumberTable<T>::FindPosition(T value, int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, mCount);
    if (first >= mCount) return 0;
    if (last <= first || value <= mValues[first]) return first;
    if (value == mValues[last - 1]) return last - 1;
    if (value > mValues[last - 1]) return last;
    return InterpolationSearch(Array(), first, last - 1, value);
}

template <class T>
int NumberTable<T>::Lookup(T value) const {
    const int position = FindPosition(value);
    return position < mCount && mValues[position] == value ? position : -1;
}

template <class T>
bool NumberTable<T>::GetSortingPermutation(int* permutation) const {
    if (!permutation) return mCount == 0;
    // Keys that strictly rise or strictly fall have one order, which the sort would give too; a
    // NaN, or two equal keys, leave it to the sort.
    const T* const end = Array() + mCount;
    if (std::adjacent_find(Array(), end, [](T a, T b) { return !(a < b); }) == end) {
        std::iota(permutation, permutation + mCount, 0);
        return true;
    }
    if (std::adjacent_find(Array(), end, [](T a, T b) { return !(a > b); }) == end) {
        for (int position = 0; position < mCount; ++position) {
            permutation[position] = mCount - 1 - position;
        }
        return true;
    }
    std::iota(permutation, permutation + mCount, 0);
    SmallBuffer<int> scratch(mCount);
    if (!scratch) return false;
    detail::IndexQuickSorter(Array(), scratch.Data()).Sort({permutation, scratch.Count()});
    return true;
}

template <class T>
bool NumberTable<T>::Permute(const int* permutation) {
    if (mCount < 2) return true;
    if (!permutation) return false;
    OwnedArray<T> permuted(NewArray<T>(mAllocation));
    if (!permuted) return false;
    for (int index = 0; index < mCount; ++index) {
        if (!detail::IsBelow(permutation[index], mCount)) return false;
        permuted[index] = mValues[permutation[index]];
    }
    mValues = std::move(permuted);
    return true;
}

template <class T>
void NumberTable<T>::Rotate(int distance) {
    if (mCount < 2) return;
    const int remainder = distance % mCount;
    const int newFirst = remainder < 0 ? -remainder : mCount - remainder;
    std::rotate(Array(), Array() + newFirst, Array() + mCount);
}

template <class T>
bool NumberTable<T>::Reallocate(int allocation, int count, const T* values) {
    OwnedArray<T> block(allocation > 0 ? NewArray<T>(allocation) : nullptr);
    if (allocation > 0 && !block) return false;
    if (block) CopyValues(values, count, block.get());
    mValues = std::move(block);
    mAllocation = allocation;
    mCount = count;
    return true;
}

template <class T>
bool NumberTable<T>::AppendGrowingTo(i64 grownAllocation, int count, const T* values) {
    if (count < 0 || (count > 0 && !values) || count > kMaxAllocation - mCount) return false;
    // `values` may point into the old block, which therefore lives until they are copied.
    OwnedArray<T> block;
    if (mCount + count > mAllocation) {
        const int allocation = static_cast<int>(std::min(grownAllocation, kMaxAllocation));
        block.reset(NewArray<T>(allocation));
        if (!block) return false;
        CopyValues(Array(), mCount, block.get());
        mValues.swap(block);
        mAllocation = allocation;
    }
    CopyValues(values, count, Array() + mCount);
    mCount += count;
    return true;
}

template class NumberTable<int>;
template class NumberTable<float>;

}  // namespace VEK::Objects
