/*
 * Times the library's containers against standard-library twins that do the same work, and states
 * how many times the twin's time the library may take. A function is registered under its own
 * name, with `/` and an argument or capture name added where it has one. A goal names both sides
 * by these strings, so a rename must be carried into the goal. Data come from fixed seeds or plain
 * counting, so the two sides of a pair work on equal input.
 */
#include <algorithm>
#include <bitset>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "support/Goals.h"
#include "vek/containers/BitArray.h"
#include "vek/containers/ListOfInts.h"
#include "vek/containers/NumberTable.h"
#include "vek/containers/Stack.h"
#include "vek/memory/ProtocolAllocator.h"

namespace VEK::Bench {
namespace {

using namespace Objects;

// Also the size of the bitsets and part of registered names: `Arg(kMillion)` is registered as
// `/1000000`, which the goals spell out, so a new value here needs new strings there.
constexpr int kMillion = 1'000'000;

// The engine gives unsigned 32-bit numbers, and the upper half wraps to negative ints: 4294967295
// becomes -1. One seed gives the same sequence on each call, so a container and its twin can be
// filled separately and still be equal.
std::vector<int> RandomInts(unsigned seed) {
    std::vector<int> values(kMillion);
    std::ranges::generate(values, std::mt19937(seed));
    return values;
}

void ListAdd(benchmark::State& state) {
    for (auto _ : state) {
        ListOfInts list;
        for (int n = 0; n < kMillion; ++n) list.Add(n);
        // The pointer escapes here, and the clobber after it counts as a read of what it points
        // to. Without the pair the compiler could drop the stores.
        benchmark::DoNotOptimize(list.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ListAdd);

// On the list's own allocator: otherwise the ratio compares two heaps' page faults, not the
// appends.
void VectorPushBack(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int, ProtocolAllocator<int>> vector;
        for (int n = 0; n < kMillion; ++n) vector.push_back(n);
        benchmark::DoNotOptimize(vector.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(VectorPushBack);

// The number is a factor on the second benchmark's time: if `VectorPushBack` takes 1 ms, `ListAdd`
// may take 1.2 ms.
const Goal kAddGoal("Add of a million ints to a list", "ListAdd", Goal::kTimeAtMost, 1.2,
                    "VectorPushBack");

// The two sides are in host/containers.cpp, compiled as a host compiles them.
const Goal kReservedAddGoal("Add of a million ints to a reserved list, compiled as a host",
                            "ReservedListAdd", Goal::kTimeAtMost, 1.2, "ReservedVectorPushBack");

void SortingPermutation(benchmark::State& state) {
    // The pointer belongs to a temporary vector that ends with this statement, so the benchmark
    // relies on the constructor being done with it by then.
    const IntTable table(kMillion, kMillion, RandomInts(1).data());
    std::vector<int> permutation(kMillion);
    for (auto _ : state) {
        table.GetSortingPermutation(permutation.data());
        benchmark::DoNotOptimize(permutation.data());
    }
}
BENCHMARK(SortingPermutation);

void StdSortOfIndices(benchmark::State& state) {
    const std::vector<int> keys = RandomInts(1);
    std::vector<int> permutation(kMillion);
    for (auto _ : state) {
        // The last round left the indices sorted by key. Without this reset, later rounds would
        // sort input that is already in order, which is a different amount of work.
        std::iota(permutation.begin(), permutation.end(), 0);
        // Sorts indices, not keys: keys 30, 10, 20 turn 0, 1, 2 into 1, 2, 0, with the index of
        // the smallest key first.
        std::sort(permutation.begin(), permutation.end(),
                  [&](int a, int b) { return keys[a] < keys[b]; });
        benchmark::DoNotOptimize(permutation.data());
    }
}
BENCHMARK(StdSortOfIndices);

const Goal kSortGoal("sorting a million random ints by permutation", "SortingPermutation",
                     Goal::kTimeAtMost, 2.0, "StdSortOfIndices");

BitArray RandomBitArray(unsigned seed) {
    BitArray bits(kMillion, false);
    // Takes the lowest bit of each number. `RandomBitset` does the same, so for one seed the two
    // hold equal bits at equal positions, and the checks of the moves depend on that.
    for (int position = 0; const int value : RandomInts(seed)) bits.Set(position++, value & 1);
    return bits;
}

auto RandomBitset(unsigned seed) {
    // A bitset keeps its bits inside the object, here 125,000 bytes, so it goes on the heap rather
    // than the stack.
    auto bits = std::make_unique<std::bitset<kMillion>>();
    for (int position = 0; const int value : RandomInts(seed)) bits->set(position++, value & 1);
    return bits;
}

void BitArrayAndOrCount(benchmark::State& state) {
    BitArray bits = RandomBitArray(1);
    const BitArray mask = RandomBitArray(2);
    const BitArray extra = RandomBitArray(3);
    for (auto _ : state) {
        // The result feeds the next round but settles after the first: ((b & m) | e) & m | e is
        // again (b & m) | e. Later rounds therefore count the same number of bits.
        bits &= mask;
        bits |= extra;
        benchmark::DoNotOptimize(bits.NumberSet());
    }
}
BENCHMARK(BitArrayAndOrCount);

void BitsetAndOrCount(benchmark::State& state) {
    const auto bits = RandomBitset(1);
    const auto mask = RandomBitset(2);
    const auto extra = RandomBitset(3);
    for (auto _ : state) {
        *bits &= *mask;
        *bits |= *extra;
        benchmark::DoNotOptimize(bits->count());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BitsetAndOrCount);

const Goal kBitsGoal("and, or and count over a million bits", "BitArrayAndOrCount",
                     Goal::kTimeAtMost, 1.5, "BitsetAndOrCount");

// Twins in the standard library. Each pair is first checked to give the same answer; a pair that
// does not is reported as an error, and its goal is then left without a time.

/// Ascending values that crowd at the low end, where interpolation guesses far from the place.
std::vector<int> UnevenValues(int count) {
    std::vector<int> values(count);
    // The quotient runs from 0 to 1, and its 12th power stays near 0 for a long way. For a count
    // of 10 the values begin 0, 1, 31, 3766 and end at 2,000,000,009. A count of 1 would divide 0
    // by 0.
    for (int i = 0; i < count; ++i) {
        // Adding i keeps the values strictly ascending where the truncated powers are equal, so a
        // value has one place. The largest, for a million, is 2e9 + 999,999, still below the int
        // limit of 2,147,483,647.
        values[i] = static_cast<int>(std::pow(i / (count - 1.0), 12) * 2e9) + i;
    }
    return values;
}

/// Values of the table and values between them, in a random order.
std::vector<int> Queries(const std::vector<int>& values) {
    constexpr int kQueries = 1024;
    std::mt19937 engine(5);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(values.size()) - 1);
    std::vector<int> queries(kQueries);
    // About half of the queries are one less than a value. With 0, 1, 31 that gives 30 in a gap, 0
    // as a value again, and -1 before the first.
    for (int& query : queries) query = values[pick(engine)] - static_cast<int>(engine() % 2);
    return queries;
}

void FindPositionUneven(benchmark::State& state) {
    const std::vector<int> values = UnevenValues(static_cast<int>(state.range()));
    const IntTable table(static_cast<int>(values.size()), static_cast<int>(values.size()),
                         values.data());
    const std::vector<int> queries = Queries(values);
    for (const int query : queries) {
        // `lower_bound` gives the index of the first value not below the query, so the two must
        // agree on missing values too: in 0, 1, 31 a query of 30 gives 2 and -1 gives 0.
        if (table.FindPosition(query) != std::ranges::lower_bound(values, query) - values.begin())
            return state.SkipWithError("FindPosition differs from lower_bound");
    }
    for (auto _ : state) {
        for (const int query : queries) benchmark::DoNotOptimize(table.FindPosition(query));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<i64>(queries.size()));
}
BENCHMARK(FindPositionUneven)->Arg(10)->Arg(1000)->Arg(kMillion);

void LowerBoundUneven(benchmark::State& state) {
    const std::vector<int> values = UnevenValues(static_cast<int>(state.range()));
    const std::vector<int> queries = Queries(values);
    for (auto _ : state) {
        for (const int query : queries) {
            benchmark::DoNotOptimize(std::ranges::lower_bound(values, query) - values.begin());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<i64>(queries.size()));
}
BENCHMARK(LowerBoundUneven)->Arg(10)->Arg(1000)->Arg(kMillion);

const Goal kFindPositionGoals[] = {
    {"FindPosition in 10 uneven values, against lower_bound", "FindPositionUneven/10",
     Goal::kTimeAtMost, 2.0, "LowerBoundUneven/10"},
    {"FindPosition in 1,000 uneven values, against lower_bound", "FindPositionUneven/1000",
     Goal::kTimeAtMost, 2.0, "LowerBoundUneven/1000"},
    {"FindPosition in a million uneven values, against lower_bound", "FindPositionUneven/1000000",
     Goal::kTimeAtMost, 2.0, "LowerBoundUneven/1000000"}};

/// Whether the bits agree, from `first` up to `end`.
bool SameBits(const BitArray& array, const std::bitset<kMillion>& bits, int first, int end) {
    for (int position = first; position < end; ++position) {
        if (array[position] != bits[position]) return false;
    }
    return true;
}

/// A move of one of `BitArray`'s own, and the same move of a `bitset`. A shift of the bitset
/// clears the bits that no bit moves into, where the array keeps them: those are not compared.
enum BitMove : int { kShift1, kShift37, kRotate1 };

// Both calls move bits toward lower positions, as the comparison with the bitset's `>>` demands:
// after a move by 1, position 0 holds what was at position 1.
void MoveBitArray(BitArray& bits, BitMove move) {
    if (move == kRotate1) return bits.Rotate(1);
    bits.Shift(move == kShift1 ? 1 : 37);
}

void MoveBitset(std::bitset<kMillion>& bits, BitMove move) {
    if (move == kRotate1) {
        // A bitset cannot rotate, so two shifts are joined. The first moves the bits down one
        // place and loses bit 0; the second brings bit 0 to the last place and clears the rest.
        // With four bits, 1001 read from position 0 becomes 0010 | 0001 = 0011.
        bits = (bits >> 1) | (bits << (kMillion - 1));
    } else {
        bits >>= move == kShift1 ? 1 : 37;
    }
}

// Exclusive end of the positions to compare. A shift by 37 leaves the last 37 without a source, so
// the comparison stops at 999,963; a rotation fills them all.
int ComparedEnd(BitMove move) {
    return move == kShift37 ? kMillion - 37 : move == kShift1 ? kMillion - 1 : kMillion;
}

void BitArrayMove(benchmark::State& state, BitMove move) {
    BitArray bits = RandomBitArray(1);
    const auto twin = RandomBitset(1);
    // The move is made once on equal bits and compared before timing. The timed loop then goes on
    // from the moved array, with no reset between rounds.
    MoveBitArray(bits, move);
    MoveBitset(*twin, move);
    if (!SameBits(bits, *twin, 0, ComparedEnd(move)))
        return state.SkipWithError("the bits differ from the bitset's");
    for (auto _ : state) {
        MoveBitArray(bits, move);
        benchmark::ClobberMemory();
    }
}
// The second argument makes the name, `BitArrayMove/Shift1`, and the third is passed on as the
// move. Nothing ties the two together, so change them together.
BENCHMARK_CAPTURE(BitArrayMove, Shift1, kShift1);
BENCHMARK_CAPTURE(BitArrayMove, Shift37, kShift37);
BENCHMARK_CAPTURE(BitArrayMove, Rotate1, kRotate1);

void BitsetMove(benchmark::State& state, BitMove move) {
    const auto bits = RandomBitset(1);
    for (auto _ : state) {
        MoveBitset(*bits, move);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BitsetMove, Shift1, kShift1);
BENCHMARK_CAPTURE(BitsetMove, Shift37, kShift37);
BENCHMARK_CAPTURE(BitsetMove, Rotate1, kRotate1);

void BitArrayReverse(benchmark::State& state) {
    BitArray bits = RandomBitArray(1);
    std::vector<bool> twin(kMillion);
    // Copied before either side is reversed. The twin is a vector<bool> because a bitset has no
    // iterators for std::reverse to work on.
    for (int position = 0; position < kMillion; ++position) twin[position] = bits[position];
    bits.Reverse();
    std::reverse(twin.begin(), twin.end());
    for (int position = 0; position < kMillion; ++position) {
        if (bits[position] != twin[position])
            return state.SkipWithError("the bits differ from the reversed vector<bool>");
    }
    for (auto _ : state) {
        bits.Reverse();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BitArrayReverse);

void VectorOfBoolReverse(benchmark::State& state) {
    std::vector<bool> bits(kMillion);
    for (int position = 0; const int value : RandomInts(1)) bits[position++] = value & 1;
    for (auto _ : state) {
        std::reverse(bits.begin(), bits.end());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(VectorOfBoolReverse);

const Goal kBitMoveGoals[] = {
    {"Shift(1) of a million bits, against bitset", "BitArrayMove/Shift1", Goal::kTimeAtMost, 2.0,
     "BitsetMove/Shift1"},
    {"Shift(37) of a million bits, against bitset", "BitArrayMove/Shift37", Goal::kTimeAtMost, 2.0,
     "BitsetMove/Shift37"},
    {"Rotate(1) of a million bits, against bitset", "BitArrayMove/Rotate1", Goal::kTimeAtMost, 2.0,
     "BitsetMove/Rotate1"},
    {"Reverse of a million bits, against vector<bool>", "BitArrayReverse", Goal::kTimeAtMost, 1.5,
     "VectorOfBoolReverse"}};

void StackPushPop(benchmark::State& state) {
    const int count = static_cast<int>(state.range());
    StackOfInts stack;
    for (int n = 0; n < count; ++n) stack.Push(n);
    // Values must come back from count - 1 down to 0. This also empties the stack, which the timed
    // loop needs: it pops until `IsEmpty`, so leftovers would add work to its first round.
    for (int n = count - 1; n >= 0; --n) {
        if (stack.Pop() != n) return state.SkipWithError("Pop gave another value");
    }
    for (auto _ : state) {
        for (int n = 0; n < count; ++n) stack.Push(n);
        int sum = 0;
        while (!stack.IsEmpty()) sum += stack.Pop();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(StackPushPop)->Arg(10)->Arg(1000)->Arg(kMillion);

void VectorPushPop(benchmark::State& state) {
    const int count = static_cast<int>(state.range());
    std::vector<int, ProtocolAllocator<int>> vector;
    for (auto _ : state) {
        for (int n = 0; n < count; ++n) vector.push_back(n);
        int sum = 0;
        while (!vector.empty()) {
            sum += vector.back();
            // `pop_back` leaves the capacity as it was, so the vector grows in the first round and
            // later rounds measure push and pop alone.
            vector.pop_back();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(VectorPushPop)->Arg(10)->Arg(1000)->Arg(kMillion);

void TableAppend(benchmark::State& state) {
    constexpr int kValues = 1000;
    for (auto _ : state) {
        IntTable table;
        for (int n = 0; n < kValues; ++n) table.Append(n);
        benchmark::DoNotOptimize(table.Array());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(TableAppend);

void TableVectorPushBack(benchmark::State& state) {
    constexpr int kValues = 1000;
    for (auto _ : state) {
        std::vector<int, ProtocolAllocator<int>> vector;
        for (int n = 0; n < kValues; ++n) vector.push_back(n);
        benchmark::DoNotOptimize(vector.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(TableVectorPushBack);

/// The search runs to the last value, which is the one sought.
void ListIndexOf(benchmark::State& state) {
    const int count = static_cast<int>(state.range());
    ListOfInts list;
    for (int n = 0; n < count; ++n) list.Add(n);
    // Index and value are equal in this list, so the last of 100 must be found at 99. The second
    // call checks the answer for a missing value, -1.
    if (list.IndexOf(count - 1) != count - 1 || list.IndexOf(-1) != -1)
        return state.SkipWithError("IndexOf differs from find");
    for (auto _ : state) {
        int sought = count - 1;
        // Hides the value from the compiler, which could otherwise fold the search to a known
        // result or move it out of the loop.
        benchmark::DoNotOptimize(sought);
        benchmark::DoNotOptimize(list.IndexOf(sought));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ListIndexOf)->Arg(100)->Arg(10000);

void StdFind(benchmark::State& state) {
    const int count = static_cast<int>(state.range());
    std::vector<int> vector(count);
    std::iota(vector.begin(), vector.end(), 0);
    for (auto _ : state) {
        int sought = count - 1;
        benchmark::DoNotOptimize(sought);
        benchmark::DoNotOptimize(std::find(vector.begin(), vector.end(), sought) - vector.begin());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(StdFind)->Arg(100)->Arg(10000);

const Goal kSmallCallGoals[] = {
    {"Push then Pop of 10 ints, against vector", "StackPushPop/10", Goal::kTimeAtMost, 1.5,
     "VectorPushPop/10"},
    {"Push then Pop of 1,000 ints, against vector", "StackPushPop/1000", Goal::kTimeAtMost, 1.5,
     "VectorPushPop/1000"},
    {"Push then Pop of a million ints, against vector", "StackPushPop/1000000", Goal::kTimeAtMost,
     1.5, "VectorPushPop/1000000"},
    {"IntTable::Append of 1,000 values, against push_back", "TableAppend", Goal::kTimeAtMost, 1.5,
     "TableVectorPushBack"},
    {"IndexOf in 100 ints, against find", "ListIndexOf/100", Goal::kTimeAtMost, 1.2, "StdFind/100"},
    {"IndexOf in 10,000 ints, against find", "ListIndexOf/10000", Goal::kTimeAtMost, 1.2,
     "StdFind/10000"}};

enum KeyOrder : int { kAscending, kDescending };

// Ascending keys are 0 to 999,999, descending ones 1,000,000 to 1. No key occurs twice, so just
// one permutation sorts them. The check in `OrderedSortingPermutation` relies on this, since
// std::sort does not keep equal keys in order.
std::vector<int> OrderedKeys(KeyOrder order) {
    std::vector<int> keys(kMillion);
    for (int n = 0; n < kMillion; ++n) keys[n] = order == kAscending ? n : kMillion - n;
    return keys;
}

std::vector<int> SortedIndices(const std::vector<int>& keys) {
    std::vector<int> permutation(keys.size());
    std::iota(permutation.begin(), permutation.end(), 0);
    std::sort(permutation.begin(), permutation.end(),
              [&](int a, int b) { return keys[a] < keys[b]; });
    return permutation;
}

void OrderedSortingPermutation(benchmark::State& state, KeyOrder order) {
    const std::vector<int> keys = OrderedKeys(order);
    const IntTable table(kMillion, kMillion, keys.data());
    std::vector<int> permutation(kMillion);
    table.GetSortingPermutation(permutation.data());
    if (permutation != SortedIndices(keys))
        return state.SkipWithError("the permutation differs from std::sort's");
    for (auto _ : state) {
        table.GetSortingPermutation(permutation.data());
        benchmark::DoNotOptimize(permutation.data());
    }
}
BENCHMARK_CAPTURE(OrderedSortingPermutation, Ascending, kAscending);
BENCHMARK_CAPTURE(OrderedSortingPermutation, Descending, kDescending);

void OrderedStdSortOfIndices(benchmark::State& state, KeyOrder order) {
    const std::vector<int> keys = OrderedKeys(order);
    std::vector<int> permutation(kMillion);
    for (auto _ : state) {
        // Puts the indices back to 0, 1, 2 and so on, so that they meet the keys in their given
        // order. The previous round's result would turn the descending case into a sorted one.
        std::iota(permutation.begin(), permutation.end(), 0);
        std::sort(permutation.begin(), permutation.end(),
                  [&](int a, int b) { return keys[a] < keys[b]; });
        benchmark::DoNotOptimize(permutation.data());
    }
}
BENCHMARK_CAPTURE(OrderedStdSortOfIndices, Ascending, kAscending);
BENCHMARK_CAPTURE(OrderedStdSortOfIndices, Descending, kDescending);

const Goal kOrderedSortGoals[] = {
    {"sorting permutation of a million ascending ints, against std::sort",
     "OrderedSortingPermutation/Ascending", Goal::kTimeAtMost, 1.0,
     "OrderedStdSortOfIndices/Ascending"},
    {"sorting permutation of a million descending ints, against std::sort",
     "OrderedSortingPermutation/Descending", Goal::kTimeAtMost, 1.0,
     "OrderedStdSortOfIndices/Descending"}};

}  // namespace
}  // namespace VEK::Bench
