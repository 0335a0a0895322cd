/*
 * Checks that the index sorters leave one exact order, and that a host's Compare gets one exact
 * sequence of calls. DocumentedSort is the reference: it runs the algorithm over a callback, so a
 * host class, the base class and the table sorters can all be held to it. Being sorted is too weak
 * a test, because the sort is not stable and equal keys end up where partitioning puts them.
 * ForEachInput supplies keys and shuffled positions to the host and table tests.
 */
#include "vek/containers/IndexQuickSorter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include "containers/Model.h"
#include "support/TestAllocator.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using Call = std::pair<int, int>;

/// The documented index quicksort, step by step: a stack of ranges, the upper part taken first.
std::vector<int> DocumentedSort(std::vector<int> entries,
                                const std::function<int(int, int)>& compare) {
    const int n = Size(entries);
    if (n < 2) return entries;
    std::vector<Call> ranges = {{0, n - 1}};
    std::vector<int> buffer(n);
    // Each popped range settles at least one entry for good, its pivot or a pair, so n pops are
    // enough.
    for (int popped = 0; popped < n && !ranges.empty(); ++popped) {
        const auto [lo, hi] = ranges.back();
        ranges.pop_back();
        if (lo == hi) continue;
        if (hi == lo + 1) {
            if (compare(entries[lo], entries[hi]) > 0) std::swap(entries[lo], entries[hi]);
            continue;
        }
        int pivot = lo;
        // From six entries up the pivot is the median of the first, middle and last. If the first
        // compares differently with the other two, it lies between them and stays. Otherwise it is
        // an extreme: for keys 1, 5, 9 the third comparison agrees with the others and picks the
        // middle, for 1, 9, 5 it does not and picks the last.
        if (hi - lo > 4) {
            const int mid = (lo + hi) / 2;
            const int c1 = compare(entries[lo], entries[mid]);
            const int c2 = compare(entries[lo], entries[hi]);
            if (c1 == c2) pivot = compare(entries[mid], entries[hi]) == c1 ? mid : hi;
        }
        int up = lo;
        int down = hi;
        // Smaller entries fill the buffer from the left in order; the others, equal ones included,
        // fill it from the right and so come out reversed. The pivot takes the one slot left. With
        // the first as pivot, 3, 5, 1, 4 becomes 1, 3, 4, 5.
        for (int j = lo; j <= hi; ++j) {
            if (j == pivot) continue;
            // The pivot is the second argument. A host sees this, so swapping the two would change
            // the recorded calls.
            if (compare(entries[j], entries[pivot]) < 0) {
                buffer[up++] = entries[j];
            } else {
                buffer[down--] = entries[j];
            }
        }
        const int p = up;
        buffer[p] = entries[pivot];
        std::copy(buffer.begin() + lo, buffer.begin() + hi + 1, entries.begin() + lo);
        // The lower part goes on the stack first, so the upper one is sorted next. Parts with a
        // single entry are left out.
        if (lo < p - 1) ranges.emplace_back(lo, p - 1);
        if (p + 1 < hi) ranges.emplace_back(p + 1, hi);
    }
    return entries;
}

/// A host's own order: descending by key, with the keys looked up in the host's data.
class DescendingKeys : public AIndexQuickSorter {
public:
    explicit DescendingKeys(std::vector<int> keys) : mKeys(std::move(keys)) {}

    int Compare(int i, int j) override {
        calls.emplace_back(i, j);
        return Order(i, j);
    }

    // Does not record, so the tests can ask for the order without adding to `calls`. Keys 2 and 9
    // give 1, which puts the 9 first.
    int Order(int i, int j) const { return (mKeys[j] > mKeys[i]) - (mKeys[i] > mKeys[j]); }

    std::vector<Call> calls;

private:
    std::vector<int> mKeys;
};

/// Keys of every kind of spread, from all equal to all distinct, with positions shuffled.
template <class Visit>
void ForEachInput(Visit visit) {
    Dice dice(11);
    for (int size = 0; size < 80; ++size) {
        for (const int spread : {0, 1, 4, 1000}) {
            std::vector<int> keys(size);
            for (int& key : keys) key = dice(0, spread);
            std::vector<int> positions(size);
            std::iota(positions.begin(), positions.end(), 0);
            // Each place swaps with itself or an earlier one, so the result is still a
            // permutation.
            for (int i = size - 1; i > 0; --i) std::swap(positions[i], positions[dice(0, i)]);
            visit(keys, positions);
        }
    }
}

TEST(IndexQuickSorter, AHostSeesTheDocumentedCallsAndGetsItsOwnOrder) {
    ForEachInput([](const std::vector<int>& keys, const std::vector<int>& positions) {
        SCOPED_TRACE(testing::Message() << Size(keys) << " keys");
        DescendingKeys host(keys);
        std::vector<Call> expectedCalls;
        const std::vector<int> expected = DocumentedSort(positions, [&](int i, int j) {
            expectedCalls.emplace_back(i, j);
            return host.Order(i, j);
        });

        std::vector<int> sorted = positions;
        ASSERT_TRUE(host.Sort(Size(sorted), sorted.data()));
        // Another choice of pivot or order of arguments fails here even if the result is sorted.
        ASSERT_EQ(host.calls, expectedCalls);
        ASSERT_EQ(sorted, expected);

        EXPECT_TRUE(std::ranges::is_permutation(sorted, positions));
        // Only a strictly wrong neighbour counts, so equal keys may stand in either order.
        EXPECT_TRUE(
            std::ranges::is_sorted(sorted, [&](int a, int b) { return host.Order(a, b) < 0; }));
    });
}

TEST(IndexQuickSorter, TheBaseTreatsAllPositionsAsEqual) {
    AIndexQuickSorter sorter;
    EXPECT_EQ(sorter.Compare(3, 3), 1);
    EXPECT_EQ(sorter.Compare(3, 4), 0);
    std::vector<int> positions = {0, 1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(sorter.Sort(Size(positions), positions.data()));
    // Calling everything equal still moves entries: the first pass takes 3 as pivot and reverses
    // the rest behind it, giving 3, 6, 5, 4, 2, 1, 0.
    EXPECT_EQ(positions,
              DocumentedSort({0, 1, 2, 3, 4, 5, 6}, [](int i, int j) { return i == j; }));
}

TEST(IndexQuickSorter, TableSortersOrderByValueAsTheTablesDo) {
    ForEachInput([](const std::vector<int>& keys, const std::vector<int>& positions) {
        const int size = Size(keys);
        SCOPED_TRACE(testing::Message() << size << " keys");
        const IntTable ints(size, size, keys.data());
        std::vector<float> floats(keys.begin(), keys.end());
        // Both comparisons with NaN are false, so it counts as equal to every key. That is no
        // consistent order, and only the exact steps say where entries end up.
        if (size > 2) floats[size / 2] = NAN;
        const FloatTable floatTable(size, size, floats.data());

        const auto byValue = [](const auto& values) {
            return [&values](int i, int j) {
                return (values[i] > values[j]) - (values[j] > values[i]);
            };
        };
        std::vector<int> sorted = positions;
        ASSERT_TRUE(IntTableQuickSorter(ints).Sort(size, sorted.data()));
        ASSERT_EQ(sorted, DocumentedSort(positions, byValue(keys)));
        sorted = positions;
        ASSERT_TRUE(FloatTableQuickSorter(floatTable).Sort(size, sorted.data()));
        ASSERT_EQ(sorted, DocumentedSort(positions, byValue(floats)));

        // The tables' own permutation starts from the positions in order.
        std::vector<int> identity(size);
        std::iota(identity.begin(), identity.end(), 0);
        std::vector<int> permutation(size);
        ASSERT_TRUE(ints.GetSortingPermutation(permutation.data()));
        ASSERT_EQ(permutation, DocumentedSort(identity, byValue(keys)));
        ASSERT_TRUE(floatTable.GetSortingPermutation(permutation.data()));
        ASSERT_EQ(permutation, DocumentedSort(identity, byValue(floats)));
    });
}

TEST(IndexQuickSorter, LeavesThePositionsWithoutMemoryOrArray) {
    const IntTable table(1, 1, std::vector{7}.data());
    IntTableQuickSorter sorter(table);
    EXPECT_EQ(sorter.Compare(0, 5), 1);  // no value at 5 counts as -1
    // A null array is refused for two positions but accepted for none.
    EXPECT_FALSE(sorter.Sort(2, nullptr));
    EXPECT_TRUE(sorter.Sort(0, nullptr));

    std::vector<int> positions(100);
    // Filled from the back, so the positions run from 99 down to 0.
    std::iota(positions.rbegin(), positions.rend(), 0);
    const std::vector<int> before = positions;
    for (const Failure how : kFailures) {
        TestAllocator allocator;
        allocator.FailAll(how);
        EXPECT_FALSE(Succeeds([&] { return sorter.Sort(Size(positions), positions.data()); }));
        // A sort that cannot get its memory has to give up before it writes to the positions.
        EXPECT_EQ(positions, before);
    }
}

}  // namespace
}  // namespace VEK::Objects
