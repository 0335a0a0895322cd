/*
 * Checks the number tables against plain reference code: a std::vector for edits, std::equal_range
 * for searches and a simple recursive quicksort for the sorting permutation. The edit test applies
 * one random operation per step to table and vector and compares all values, so each case has to
 * change both sides alike. Search and sort tests use tied, uneven, extreme and NaN data. The rest
 * pins allocation sizes, what each form of copy carries over, and the refusal of bad arguments and
 * failed allocations.
 */
#include "vek/containers/NumberTable.h"

#include <climits>
#include <cmath>
#include <numeric>

#include "containers/Model.h"
#include "support/TestAllocator.h"
#include "vek/containers/BitArray.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

// The allocation equals the count, so the next addition has to grow. Tests pass temporary vectors,
// which works only because the table takes a copy of the values.
IntTable Ints(const std::vector<int>& values) {
    return {Size(values), Size(values), values.data()};
}

FloatTable Floats(const std::vector<float>& values) {
    return {Size(values), Size(values), values.data()};
}

template <class T>
std::vector<T> Values(const NumberTable<T>& table) {
    return Contents<T>(table);
}

// Entry i of the result is the position of the value that belongs at place i: 30, 10, 20 gives 1,
// 2, 0. An empty vector's `data()` may be null, and the call must still answer true for an empty
// table.
template <class T>
std::vector<int> SortingPermutation(const NumberTable<T>& table) {
    std::vector<int> permutation(table.Count());
    EXPECT_TRUE(table.GetSortingPermutation(permutation.data()));
    return permutation;
}

/// The promised quicksort in its plainest form.
template <class T>
std::vector<int> PlainQuickSort(const std::vector<T>& keys, std::vector<int> range) {
    // Takes places in `range`, not positions in `keys`. NaN is neither below nor above anything,
    // so it compares as 0, equal to every key.
    const auto compare = [&](int a, int b) {
        return keys[range[a]] < keys[range[b]] ? -1 : keys[range[a]] > keys[range[b]] ? 1 : 0;
    };
    const int last = Size(range) - 1;
    if (last == 1 && compare(0, 1) > 0) std::swap(range[0], range[1]);
    if (last < 2) return range;

    int pivot = 0;
    // From six entries on, the pivot is the median of the first, middle and last. If the first
    // compares alike with both others, it lies at an end, and the median is one of those two: keys
    // 1, 3, 2 choose the last. Ordered keys choose the middle, which keeps the recursion shallow.
    if (last > 4 && compare(0, last / 2) == compare(0, last)) {
        pivot = compare(last / 2, last) == compare(0, last) ? last / 2 : last;
    }
    std::vector<int> below, above;
    for (int i = 0; i <= last; ++i) {
        if (i != pivot) (compare(i, pivot) < 0 ? below : above).push_back(range[i]);
    }
    std::vector<int> sorted = PlainQuickSort(keys, below);
    sorted.push_back(range[pivot]);
    for (const int entry : PlainQuickSort(keys, {above.rbegin(), above.rend()})) {
        sorted.push_back(entry);
    }
    return sorted;
}

TEST(NumberTable, FollowsVector) {
    Dice dice(5);
    IntTable table;
    std::vector<int> model;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const int size = Size(model);
        const int position = dice(-1, size + 1);
        const bool insertable = position >= 0 && position <= size;
        const int ownFirst = dice(0, size);
        const int ownCount = dice(0, std::min(size - ownFirst, 6));
        // Copied first, because the table is given a pointer into its own storage, which the call
        // may move or overwrite.
        const std::vector own(model.begin() + ownFirst, model.begin() + ownFirst + ownCount);
        table.ReallocationPolicy(static_cast<ETableReallocationPolicy>(dice(0, 2)));

        switch (dice(0, 7)) {
            case 0:
                table.Append(step);
                model.push_back(step);
                break;
            case 1:
                ASSERT_EQ(table.Insert(position, step), insertable);
                if (insertable) model.insert(model.begin() + position, step);
                break;
            case 2:
                table.Append(ownCount, table.Array() + ownFirst);
                model.insert(model.end(), own.begin(), own.end());
                break;
            case 3:
                ASSERT_EQ(table.Insert(position, ownCount, table.Array() + ownFirst), insertable);
                if (insertable) model.insert(model.begin() + position, own.begin(), own.end());
                break;
            case 4: {
                const int count = dice(-1, 4);
                table.Delete(position, count);
                // A start outside the table moves to its nearest end without shortening the count:
                // from -1, a count of 2 deletes the first two values. A negative count deletes
                // nothing.
                const int first = std::clamp(position, 0, size);
                model.erase(model.begin() + first,
                            model.begin() + std::clamp(first + count, first, size));
                break;
            }
            case 5: {
                // The bits may be fewer or more than the values: values without a bit stay, and
                // bits past the end mean nothing.
                BitArray deleted(dice(0, size + 3), false);
                // Erasing from the back keeps the lower positions valid.
                for (int at = deleted.Length() - 1; at >= 0; --at) {
                    if (dice(0, 5) > 0) continue;
                    deleted.Set(at, true);
                    if (at < size) model.erase(model.begin() + at);
                }
                IntTable out;
                table.CloneAndDelete(deleted, Size(model), out);
                ASSERT_EQ(Values(out), model);
                table.DeleteSet(deleted);
                break;
            }
            case 6: {
                const int distance = dice(-2 * size, 2 * size);
                table.Rotate(distance);
                const std::vector before = model;
                // Value i moves to i + distance, wrapped. Adding 2 * size keeps the left side of %
                // from going negative: with five values and a distance of -1, value 0 goes to (0 -
                // 1 + 10) % 5 = 4.
                for (int i = 0; i < size; ++i) model[(i + distance + 2 * size) % size] = before[i];
                break;
            }
            case 7:
                table.Allocation(std::max(size + dice(-1, 2), 0));
                model.resize(std::min(size, table.Allocation()));
                break;
        }
        ASSERT_EQ(Values(table), model);
        ASSERT_EQ(table.Value(position), Has(model, position) ? model[position] : -1);
    }
}

TEST(NumberTable, GrowsByItsPolicy) {
    static constexpr int kValues[] = {1, 2, 3, 4};
    // For one value more than fits, the geometric policy goes from 4 slots to 9. The exact policy
    // takes the five needed plus the given increment, 5 + 10 = 15, but an increment of -1 gives
    // the geometric 9. Blocks follow no single rule: five needed slots end at 9 through `Append`
    // and at 10 through `Insert`. `Count(6)` allocates six under both.
    const struct {
        int count;  // in an allocation of 4
        void (*grow)(IntTable&);
        int geometric, exact;
    } cases[] = {
        {3, [](IntTable& t) { t.Append(0); }, 4, 4},
        {4, [](IntTable& t) { t.Append(0); }, 9, 5},
        {4, [](IntTable& t) { t.Append(0, 10); }, 9, 15},
        {4, [](IntTable& t) { t.Append(0, -1); }, 9, 9},
        {3, [](IntTable& t) { t.Append(2, kValues); }, 9, 5},
        {3, [](IntTable& t) { t.Append(t); }, 10, 6},
        {4, [](IntTable& t) { t.Insert(1, 0); }, 9, 5},
        {3, [](IntTable& t) { t.Insert(1, 2, kValues); }, 10, 5},
        {3, [](IntTable& t) { t.Count(6); }, 6, 6},
    };
    for (const auto& c : cases) {
        for (const auto policy : {kGrowGeometrically, kGrowExactly}) {
            IntTable table(4, c.count, kValues);
            table.ReallocationPolicy(policy);
            c.grow(table);
            EXPECT_EQ(table.Allocation(), policy == kGrowExactly ? c.exact : c.geometric)
                << "case " << &c - cases;
        }
    }
}

TEST(NumberTable, CopiesTakeWhatEachFormPromises) {
    IntTable source = Ints({1, 2, 3});
    source.Allocation(10);
    source.ReallocationPolicy(kGrowExactly);
    source = std::as_const(source);
    EXPECT_EQ(source.ObjectSize(), 56u);

    IntTable assigned, filled;
    assigned = IntTable(source);
    filled.CopyFrom(source);
    EXPECT_THAT(Values(assigned), ElementsAre(1, 2, 3));
    EXPECT_EQ(assigned.Allocation(), 10);
    EXPECT_EQ(assigned.ReallocationPolicy(), kGrowExactly);
    EXPECT_THAT(Values(filled), ElementsAre(1, 2, 3));
    EXPECT_EQ(filled.Allocation(), 3);
    EXPECT_EQ(filled.ReallocationPolicy(), kGrowGeometrically);

    IntTable out(4);
    out.InitializeTo(9);
    // Only three values exist, so the fourth slot keeps the 9 written before.
    source.CloneAndResize(4, out);
    EXPECT_THAT(Values(out), ElementsAre(1, 2, 3, 9));
    // The single bit deletes the 1 alone. Two values are left for a size of 3, so the last slot
    // keeps the 3 it already held.
    source.CloneAndDelete(BitArray(1, true), 3, out);
    EXPECT_THAT(Values(out), ElementsAre(2, 3, 3));
    source.CloneAndDelete(BitArray(1, true), 1, source);
    EXPECT_THAT(Values(source), ElementsAre(2));

    int array[3] = {};
    EXPECT_TRUE(filled.CopyToArray(array, 3));
    EXPECT_THAT(array, ElementsAre(1, 2, 3));
}

/// Checks every value of `candidates`, which ascend, against tables drawn from them.
template <class T>
void CheckSearch(const std::vector<T>& candidates) {
    Dice dice(6);
    for (int round = 0; round < 300; ++round) {
        std::vector<T> sorted(dice(1, 40));
        for (T& value : sorted) value = candidates[dice(0, Size(candidates) - 1)];
        std::ranges::sort(sorted);
        const NumberTable<T> table(Size(sorted), Size(sorted), sorted.data());
        const int first = dice(0, Size(sorted) - 1);
        const int last = dice(first + 1, Size(sorted));
        for (const T value : candidates) {
            const auto [low, high] = std::equal_range(&sorted[first], sorted.data() + last, value);
            const T* const found = sorted.data() + table.FindPosition(value, first, last);
            // An absent value has one right position, the place to insert it. Among duplicates any
            // equal one will do.
            ASSERT_TRUE(low == high ? found == low : found >= low && found < high) << value;
            const int index = table.Lookup(value);
            ASSERT_TRUE(index < 0 ? IndexIn(sorted, value) < 0 : sorted[index] == value) << value;
        }
    }
}

TEST(NumberTable, SearchAgreesWithBinarySearchUpToTheExtremes) {
    std::vector<int> small(60);
    std::iota(small.begin(), small.end(), -30);
    CheckSearch(small);
    // The span from INT_MIN to INT_MAX does not fit an int, so a search that estimates places from
    // differences must widen them first.
    CheckSearch<int>({INT_MIN, INT_MIN + 1, -70000, -1, 0, 1, 2, 1 << 30, INT_MAX - 1, INT_MAX});
    // Here 3e38 less -3e38 overflows a float, and infinity less infinity is NaN; neither may lead
    // the search astray.
    CheckSearch<float>({-INFINITY, -3e38f, -1, -1e-45f, 0, 1e-45f, 1, 2, 3e38f, INFINITY});
    EXPECT_EQ(IntTable().FindPosition(1), 0);
    EXPECT_EQ(IntTable().Lookup(1), -1);
}

/// Values that crowd at the low end, where a guess by interpolation lands far from the place.
template <class T>
std::vector<T> UnevenValues(int count, int repeats) {
    std::vector<T> values;
    for (int i = 0; i < count; ++i) {
        // The twelfth power keeps most values near the bottom: halfway up it reaches 2e9 / 4096,
        // about 488281. Adding i keeps whole numbers strictly rising, and the largest, 2000099999
        // for 100000 values, still fits an int. `count` must exceed 1, since count - 1 is a
        // divisor.
        const double rise = std::pow(i / (count - 1.0), 12) * 2e9;
        for (int copy = 0; copy < repeats; ++copy) values.push_back(static_cast<T>(rise + i));
    }
    return values;
}

template <class T>
void CheckUnevenSearch(const std::vector<T>& sorted) {
    const NumberTable<T> table(Size(sorted), Size(sorted), sorted.data());
    std::vector<T> queries = {sorted.front() - 1, sorted.back() + 1};
    for (int i = 0; i < Size(sorted); i += 1 + i / 50) {
        for (const T step : {T(-1), T(0), T(1)}) queries.push_back(sorted[i] + step);
    }
    for (const T value : queries) {
        const auto [low, high] = std::equal_range(sorted.begin(), sorted.end(), value);
        const int position = table.FindPosition(value);
        if (low == high) {
            ASSERT_EQ(position, low - sorted.begin()) << value;
            ASSERT_EQ(table.Lookup(value), -1) << value;
        } else {
            ASSERT_TRUE(position >= low - sorted.begin() && position < high - sorted.begin());
            ASSERT_EQ(sorted[table.Lookup(value)], value);
        }
    }
}

TEST(NumberTable, SearchOfUnevenValuesAgreesWithBinarySearch) {
    for (const int count : {2, 10, 1000, 100000}) {
        SCOPED_TRACE(count);
        CheckUnevenSearch(UnevenValues<int>(count, 1));
        CheckUnevenSearch(UnevenValues<int>(count, 3));
        CheckUnevenSearch(UnevenValues<float>(count, 1));
    }
}

TEST(NumberTable, SearchStaysInRangeForNaN) {
    const FloatTable table = Floats({1, NAN, 3, NAN, NAN, 6, 7, NAN});
    for (const float value : {NAN, 0.f, 2.f, 6.5f, 9.f}) {
        // NaN breaks the order, so no position is the right one; the result need only lie within 0
        // to 8, even though -3 and 99 reach past both ends.
        EXPECT_THAT(table.FindPosition(value, -3, 99),
                    testing::AllOf(testing::Ge(0), testing::Le(8)));
    }
    EXPECT_EQ(table.Lookup(NAN), -1);
}

TEST(NumberTable, SortLeavesEqualKeysInThePromisedOrder) {
    EXPECT_THAT(SortingPermutation(Ints({30, 10, 20})), ElementsAre(1, 2, 0));
    // The first 5 is the pivot and positions 1 and 2 go above it. They are reversed to 2, 1, and
    // an equal pair is not swapped, so the result is 0, 2, 1. The sort is not stable.
    EXPECT_THAT(SortingPermutation(Ints({5, 5, 5})), ElementsAre(0, 2, 1));

    Dice dice(7);
    for (int size = 0; size < 100; ++size) {
        for (const int spread : {0, 1, 3, 1000}) {
            std::vector<float> keys(size);
            for (float& key : keys) key = static_cast<float>(dice(0, spread));
            std::vector<int> positions(size);
            std::iota(positions.begin(), positions.end(), 0);

            FloatTable table = Floats(keys);
            ASSERT_EQ(SortingPermutation(table), PlainQuickSort(keys, positions));
            table.Permute(SortingPermutation(table).data());
            std::ranges::sort(keys);
            ASSERT_EQ(Values(table), keys);

            if (size > 0) keys[dice(0, size - 1)] = NAN;
            ASSERT_EQ(SortingPermutation(Floats(keys)), PlainQuickSort(keys, positions));
        }
    }
}

TEST(NumberTable, SortOfOrderedKeysKeepsThePromisedOrder) {
    for (const int size : {0, 1, 2, 3, 5, 8, 33, 1000, 4099}) {
        for (const int tieEvery : {0, 2, 7}) {  // a pair of equal keys every so many, or none
            std::vector<int> rising(size);
            // A key whose index leaves 1 after division by `tieEvery` drops by 3 onto its
            // neighbour: ties every 2 give 0, 0, 6, 6, 12, 12. The keys still never fall.
            for (int i = 0; i < size; ++i)
                rising[i] = 3 * i - (tieEvery && i % tieEvery == 1 ? 3 : 0);
            std::vector<int> positions(size);
            std::iota(positions.begin(), positions.end(), 0);
            SCOPED_TRACE(testing::Message() << size << " keys, ties every " << tieEvery);
            ASSERT_EQ(SortingPermutation(Ints(rising)), PlainQuickSort(rising, positions));
            const std::vector<int> falling(rising.rbegin(), rising.rend());
            ASSERT_EQ(SortingPermutation(Ints(falling)), PlainQuickSort(falling, positions));
            if (tieEvery == 0) {
                ASSERT_EQ(SortingPermutation(Ints(rising)), positions);
                ASSERT_EQ(SortingPermutation(Ints(falling)),
                          std::vector<int>(positions.rbegin(), positions.rend()));
            }
        }
    }
    // A NaN among rising keys must not let them pass as already sorted: 1, 2, NaN, 4 gives 0, 1,
    // 3, 2, since the reversed upper part takes 4 as its pivot and NaN goes above it.
    const float nan = NAN;
    EXPECT_EQ(SortingPermutation(Floats({1, 2, nan, 4})),
              PlainQuickSort<float>({1, 2, nan, 4}, {0, 1, 2, 3}));
    EXPECT_EQ(SortingPermutation(Floats({4, nan, 2, 1})),
              PlainQuickSort<float>({4, nan, 2, 1}, {0, 1, 2, 3}));
}

TEST(NumberTable, BadArgumentsChangeNothing) {
    IntTable table = Ints({1, 2, 3});
    int array[] = {0, 3, 1};
    EXPECT_FALSE(table.Permute(array));
    EXPECT_FALSE(table.CopyToArray(array, 2));
    EXPECT_FALSE(table.CopyToArray(nullptr, 3));
    EXPECT_FALSE(table.Count(-1));
    EXPECT_FALSE(table.Allocation(-1));
    EXPECT_FALSE(table.Append(-1, array));
    EXPECT_FALSE(table.Append(2, nullptr));
    // Adding INT_MAX to the count of 3 would overflow an int, and the array has only three
    // entries, so the refusal must come before any copying.
    EXPECT_FALSE(table.Insert(0, INT_MAX, array));
    table.Delete(INT_MAX, INT_MAX);
    table.Delete(1, INT_MIN);
    table[3] = table[-1] = 9;
    EXPECT_THAT(Values(table), ElementsAre(1, 2, 3));
    EXPECT_THAT(array, ElementsAre(0, 3, 1));
    EXPECT_EQ(IntTable(-1).Count(), 0);
    // A count above the allocation raises it, so no value is lost.
    EXPECT_THAT(Values(IntTable(1, 3, array)), ElementsAre(0, 3, 1));
}

TEST(NumberTable, KeepsItsValuesWhenMemoryRunsOut) {
    for (const Failure how : kFailures) {
        IntTable table = Ints({1, 2, 3});
        const IntTable larger = Ints(std::vector(100, 0));
        std::vector<int> permutation(100);
        TestAllocator allocator;
        allocator.FailAll(how);
        EXPECT_FALSE(Succeeds([&] { return table.Append(4); }));
        EXPECT_FALSE(Succeeds([&] { return table.Insert(0, 4); }));
        EXPECT_FALSE(Succeeds([&] { return table.Allocation(1); }));
        EXPECT_FALSE(Succeeds([&] { return table.CopyFrom(larger); }));
        EXPECT_FALSE(Succeeds([&] { return (table = larger).Count() != 3; }));
        EXPECT_FALSE(Succeeds([&] { return table.Permute(permutation.data()); }));
        EXPECT_FALSE(Succeeds([&] { return larger.GetSortingPermutation(permutation.data()); }));
        EXPECT_THAT(Values(table), ElementsAre(1, 2, 3));
    }
}

}  // namespace
}  // namespace VEK::Objects
