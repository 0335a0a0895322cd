/*
 * Runs the list containers beside a std::vector model and then pins the cases that random calls
 * seldom reach. One shared driver applies random operations to both sides and compares contents,
 * capacity and search results after each; for counted pointers the reference counts are compared
 * with the model too. Another group wraps lists in subclasses whose `SetCapacity` grants less than
 * asked or drops elements, so the calls have to look at the list again after growth.
 */
#include <climits>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "containers/Model.h"
#include "support/Capped.h"
#include "support/TestAllocator.h"
#include "vek/containers/ListOfStrings.h"
#include "vek/containers/NamedLists.h"
#include "vek/containers/SegmentIndexDesc.h"
#include "vek/math/Vector.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

using CountedList = _ArrayList<Counted*, RefCountedLifetime<Counted*>>;

/// Texts on both sides of the inline limit.
KString Text(int n) { return KString(L'a' + n, 20 * n); }

/// Runs random calls, some with indices just outside the list, on a list and on a vector.
/// `check(model)` is called after each.
template <class List, class Make, class Check>
void RunBesideVector(Make make, Check check) {
    using T = typename List::value_type;
    Dice dice(1);
    List list;
    std::vector<T> model;
    // The list's expected capacity is kept by hand, since the growth of a vector's own capacity is
    // left to the library. Growth from full is 2c + 2: 0, 2, 6, 14, 30.
    int capacity = 0;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const T value = make(dice(0, 7));
        // Reaches one step beyond both ends: with three elements it is -1 to 4, where 3 is a valid
        // place to insert but holds no element to remove.
        const int index = dice(-1, Size(model) + 1);
        const int own = dice(0, std::max(Size(model) - 1, 0));
        const bool useOwn = !model.empty() && dice(0, 1);
        // Copied before the call, because `argument` may refer to a slot of the list itself, which
        // the call can shift, overwrite or move to another block.
        const T expected = useOwn ? model[own] : value;
        const T& argument = useOwn ? list.Data()[own] : value;
        const auto insertInModel = [&](int at) {
            if (Size(model) == capacity) capacity = 2 * capacity + 2;
            model.insert(model.begin() + at, expected);
        };
        const auto eraseInModel = [&](int at) {
            if (!Has(model, at)) return false;
            model.erase(model.begin() + at);
            return true;
        };

        switch (dice(0, 11)) {
            case 0:
            case 1:
            case 2:
                ASSERT_TRUE(list.Add(argument));
                insertInModel(Size(model));
                break;
            case 3:
            case 4:
            case 5: {
                const bool valid = index >= 0 && index <= Size(model);
                ASSERT_EQ(list.Insert(index, argument), valid);
                if (valid) insertInModel(index);
                break;
            }
            case 6: ASSERT_EQ(list.RemoveAt(index), eraseInModel(index)); break;
            case 7: ASSERT_EQ(list.Remove(argument), eraseInModel(IndexIn(model, expected))); break;
            case 8:
                if (model.empty()) break;
                ASSERT_TRUE(list.SetAt(Size(model) / 2, argument));
                model[model.size() / 2] = expected;
                break;
            case 9:
                // Lands within two of the count, so it cuts up to two elements or leaves up to two
                // free slots: five elements and a draw of -2 keep the first three.
                capacity = std::max(Size(model) + dice(-2, 2), 0);
                ASSERT_TRUE(list.SetCapacity(capacity));
                model.resize(std::min(Size(model), capacity));
                break;
            case 10: {
                // The copy has to carry the capacity as well as the elements. The list then gets
                // some other capacity, perhaps losing elements, and assignment must bring back
                // both, as the model is not touched here. Self-assignment must change nothing.
                const List copy(list);
                list.SetCapacity(dice(0, 40));
                list = copy;
                list = std::as_const(list);
                break;
            }
            case 11:
                // `own` is below the count, or 0 for an empty list, so this never extends the
                // list, and its capacity stays.
                if (dice(0, 9) > 0) break;
                list.SetCount(own);
                model.resize(own);
                break;
        }
        ASSERT_EQ(Contents<T>(list), model);
        ASSERT_EQ(list.Capacity(), capacity);
        ASSERT_EQ(list.IndexOf(value), IndexIn(model, value));
        check(model);
    }
}

TEST(List, OfIntsFollowsVector) {
    RunBesideVector<ListOfInts>([](int n) { return n; }, [](auto&) {});
}

TEST(List, OfStringsFollowsVector) {
    RunBesideVector<ListOfStrings>(Text, [](auto&) {});
}

TEST(List, HoldsOneReferenceForEachStoredPointer) {
    Counted objects[7];
    // One draw in eight gives null, which the list must store and find like any other pointer
    // without counting a reference.
    const auto objectOrNull = [&](int n) { return n < 7 ? &objects[n] : nullptr; };
    RunBesideVector<CountedList>(objectOrNull, [&](const std::vector<Counted*>& model) {
        for (Counted& object : objects) {
            ASSERT_EQ(object.RefCount(), std::ranges::count(model, &object));
        }
    });
    for (const Counted& object : objects) EXPECT_EQ(object.RefCount(), 0);
}

TEST(List, ReleasesFromTheLastAndOnlyWhatHasLeft) {
    Counted objects[5];
    std::vector<int> released;
    {
        CountedList list;
        for (int n = 0; n < 5; ++n) {
            list.Add(&objects[n]);
            // `n` is captured by value because the loop variable is gone when the release comes.
            // The search inside the callback requires the list to have given up the slot before it
            // releases the object.
            objects[n].onLastRelease = [&, n] {
                released.push_back(n);
                EXPECT_FALSE(list.Contains(&objects[n]));
            };
        }
        // Storing the pointer that is already there must not pass through a count of zero, or 0
        // would come first in `released`.
        list.SetAt(0, &objects[0]);
        list.RemoveAt(1);
        // Objects 0, 2, 3 and 4 are left here. Cutting to two slots releases 4 and then 3, and the
        // destructor releases 2 and then 0.
        list.SetCapacity(2);
    }
    EXPECT_THAT(released, ElementsAre(1, 4, 3, 2, 0));
}

TEST(List, AssigningThroughASlotMovesTheReference) {
    Counted a, b;
    CountedList list;
    list.Add(&a);
    list.Add(&b);
    list[0] = list[1];
    EXPECT_EQ(a.RefCount(), 0);
    EXPECT_EQ(list[0]->RefCount(), 2);

    list.RemoveAt(0);
    // Slot 1 lies past the count but within the capacity of 2. A write to it must take no
    // reference, and `SetCount(2)` must show null there, not the stale pointer.
    list[1] = &a;
    EXPECT_FALSE(list.SetAt(1, &a));
    EXPECT_EQ(a.RefCount(), 0) << "a slot past the count holds no reference";
    list.SetCount(2);
    EXPECT_THAT(list, ElementsAre(&b, nullptr));
}

TEST(List, ResetsDroppedObjectsButNotPlainValues) {
    const SegmentIndexDesc blank(-1, -1, -1);
    SegmentIndexDescList segments;
    // Four additions take the capacity from 0 to 2 to 6, so `SetCount(5)` below needs no new block
    // and must find slots that read blank, not the old descriptors.
    for (int n = 0; n < 4; ++n) segments.Add({n, 2, 3});
    segments.RemoveAt(0);
    segments.SetCount(2);
    segments.SetCount(5);
    EXPECT_THAT(segments, ElementsAre(SegmentIndexDesc(1, 2, 3), SegmentIndexDesc(2, 2, 3), blank,
                                      blank, blank));
    segments.Clear();
    EXPECT_EQ(segments.Capacity(), 6);
    EXPECT_EQ(segments.Data()[0], blank);

    _ArrayList<vec3<float>> points;
    points.Add({1, 2, 3});
    // `Clear` leaves plain values in memory, so raising the count again uncovers the old vector, z
    // = 3 included. Zeros can't be expected here.
    points.Clear();
    points.SetCount(1);
    EXPECT_EQ(points[0].z, 3);
}

TEST(List, SearchesByOrdinaryEqualityOrByAddress) {
    ListOfFloats floats;
    floats.Add(NAN);
    floats.Add(-0.0f);
    // NaN equals nothing, itself included, so it is never found, while 0 matches the stored -0.0
    // at index 1.
    EXPECT_EQ(floats.IndexOf(NAN), -1);
    EXPECT_EQ(floats.IndexOf(0), 1);
    float zero = 0;
    EXPECT_TRUE(floats.Remove(&zero));
    EXPECT_FALSE(floats.Remove(0));

    _ArrayList<vec3<double>> points;
    for (const vec3<double> point : {vec3<double>(0, 2, 3), {1, 0, 3}, {1, 2, 0}, {1, 2, 3}}) {
        points.Add(point);
    }
    EXPECT_EQ(points.IndexOf({1, 2, 3}), 3);

    KString text(L"same"), twin(L"same");
    ListOfPStrings pointers;
    pointers.Add(&text);
    EXPECT_TRUE(pointers.Contains(&text));
    EXPECT_FALSE(pointers.Contains(&twin));
}

TEST(List, CloneIsABaseListAndMovingCopies) {
    ListOfInts list(5);
    list.Add(7);
    const Owned<IClone> clone(list.Clone());
    // The move leaves the source intact, which is why it can be read and written below. The later
    // write of 8 must reach neither the clone nor the moved list, so they share no storage.
    const ListOfInts moved(std::move(list));
    EXPECT_THAT(list, ElementsAre(7));
    list[0] = 8;

    const IClone& cloned = *clone;
    ASSERT_EQ(typeid(cloned), typeid(_ListBase<int>));
    const auto& base = static_cast<const _ListBase<int>&>(cloned);
    EXPECT_THAT(base, ElementsAre(7));
    EXPECT_EQ(base.Capacity(), 5);
    EXPECT_THAT(moved, ElementsAre(7));
}

TEST(List, IteratorVisitsEveryElementOnce) {
    ListOfShorts list;
    for (const short n : {4, 5, 6}) list.Add(n);
    std::vector<short> seen;
    auto iterator = list.GetIterator();
    EXPECT_EQ(iterator.Position(), -1);
    while (iterator.MoveNext()) seen.push_back(iterator.Current());
    EXPECT_THAT(seen, ElementsAre(4, 5, 6));
    EXPECT_FALSE(iterator.MoveNext());
}

TEST(List, BadIndicesAndSizesChangeNothing) {
    ListOfInts list(1);
    list.Add(7);
    // With one element, 1 is the first bad index; the two extremes catch index arithmetic that
    // overflows.
    for (const int index : {INT_MIN, -1, 1, INT_MAX}) {
        list[index] = 9;
        EXPECT_EQ(list.GetAt(index), 0);
        EXPECT_FALSE(list.SetAt(index, 9));
        EXPECT_FALSE(list.RemoveAt(index));
    }
    EXPECT_FALSE(list.SetCapacity(-1));
    list.SetCount(-1);
    list.SetCount(INT_MAX);
    EXPECT_THAT(list, ElementsAre(7));
    EXPECT_EQ(ListOfInts(-3).Capacity(), 0);
}

TEST(List, KeepsItsElementsWhenMemoryRunsOut) {
    for (const Failure how : kFailures) {
        ListOfStrings list;
        list.SetCapacity(3);
        for (const int n : {4, 1, 5}) list.Add(Text(n));
        const std::vector<KString> before = Contents<KString>(list);
        TestAllocator allocator;

        allocator.FailAll(how);
        EXPECT_FALSE(Succeeds([&] { return list.Add(Text(1)); }));
        EXPECT_FALSE(Succeeds([&] { return list.Insert(0, Text(1)); }));
        // Shrinking needs a new block as well, so it can fail and must then cut nothing.
        EXPECT_FALSE(Succeeds([&] { return list.SetCapacity(1); }));
        EXPECT_FALSE(Succeeds([&] { return ListOfStrings(list).Count() > 0; }));
        EXPECT_FALSE(Succeeds([&] { return list.Clone() != nullptr; }));

        // Long texts change slots without a block of their own.
        allocator.FailFrom(2, how);
        EXPECT_TRUE(list.Insert(0, Text(1)));
        EXPECT_TRUE(list.RemoveAt(0));
        // Copying the texts for the comparison may allocate, so the failures have to end first.
        allocator.StopFailing();
        EXPECT_EQ(Contents<KString>(list), before);
    }
}

TEST(List, LeaksNothingWhenMemoryRunsOut) {
    SweepAllocationFailures([] {
        ListOfStrings list, other;
        // Four insertions at the front pass two growth steps, at the first and the third, and
        // shift the texts already held.
        for (int n = 3; n < 7; ++n) list.Insert(0, Text(n));
        other = list;
        const Owned<IClone> clone(list.Clone());
    });
}

/// Fills a list whose `SetCapacity` grants at most four slots, by assignment from a source of
/// `count` elements and by `Add` and `Insert`. `values` has six.
template <class List>
void FillCapped(const std::vector<typename List::value_type>& values) {
    using T = typename List::value_type;
    for (const int count : {3, 6}) {
        SCOPED_TRACE(count);
        List source;
        // Assignment asks for the source's capacity, 10, of which the target gets four slots.
        // Three elements fit and are copied; six do not, and the target ends empty instead of
        // holding the first four.
        source.SetCapacity(10);
        for (int n = 0; n < count; ++n) source.Add(values[n]);
        Capped<List> target;
        target.Add(values[5]);
        target = source;
        // Without the room for the source, the target is left as a refused `SetCapacity` leaves it.
        const std::vector<T> expected(values.begin(), values.begin() + (count <= 4 ? count : 0));
        EXPECT_EQ(Contents<T>(target), expected);
        EXPECT_EQ(target.Capacity(), Capped<List>::kLimit);
    }
    Capped<List> list;
    // The third call asks for 6 slots and gets 4; the fifth asks for 10 and still has 4. `Add`
    // therefore has to look at the capacity it was granted, not at the one it asked for.
    for (int n = 0; n < 6; ++n) EXPECT_EQ(list.Add(values[n]), n < 4) << n;
    EXPECT_FALSE(list.Insert(0, values[5]));
    EXPECT_EQ(Contents<T>(list), std::vector<T>(values.begin(), values.begin() + 4));
}

TEST(List, HoldsNoMoreThanTheRoomThatItsSetCapacityGrants) {
    FillCapped<ListOfInts>({0, 1, 2, 3, 4, 5});
    FillCapped<ListOfStrings>({Text(0), Text(1), Text(2), Text(3), Text(4), Text(5)});

    Counted objects[6];
    FillCapped<CountedList>(
        {&objects[0], &objects[1], &objects[2], &objects[3], &objects[4], &objects[5]});
    for (const Counted& object : objects) EXPECT_EQ(object.RefCount(), 0);

    int object = 0;
    Capped<FixedList> fixed;
    for (int n = 0; n < 6; ++n) EXPECT_EQ(fixed.Add(&object), n < 4 ? n : -1);
}

/// One call that grows a list of four elements through a `SetCapacity` that keeps only the first
/// `kept` of them. The argument and the contents are indices into the values: 0 to 3 for the
/// list's own elements, passed by reference, and 4 for a value from outside.
struct GrowthCase {
    const char* call;
    int kept;
    int insertAt;  // -1 for `Add`
    int argument;
    bool answer;
    std::vector<int> contents;
    /// Where a list of plain values that holds no references ends otherwise: the copy that `Add`
    /// takes stays whole whatever growth drops, so it is appended, and `Add` answers true.
    std::optional<std::vector<int>> copied = std::nullopt;
};

// The list is full at four, so growth comes before the new value is stored. An index has to be
// checked again: 3 is good among four elements but not once only one is kept. `Insert` refuses a
// dropped element for plain values too, hence no second outcome in its rows.
const GrowthCase kGrowthCases[] = {
    {"Add from outside", 1, -1, 4, true, {0, 4}},
    {"Add a kept element", 1, -1, 0, true, {0, 0}},
    {"Add a dropped element", 1, -1, 2, false, {0}, {{0, 2}}},
    {"Add to a list that growth empties", 0, -1, 0, false, {}, {{0}}},
    {"Insert at the new end", 1, 1, 4, true, {0, 4}},
    {"Insert at the front", 1, 0, 4, true, {4, 0}},
    {"Insert past the new end", 1, 3, 4, false, {0}},
    {"Insert at the old end", 1, 4, 4, false, {0}},
    {"Insert a kept element", 1, 0, 0, true, {0, 0}},
    {"Insert a dropped element", 1, 0, 3, false, {0}},
};

/// Whether a list's `Add` keeps a copy of a value that growth drops.
enum AddsCopies : bool { kRefusesDropped = false, kAppendsCopies = true };

/// Runs every growth case on a list of `values[0]` to `values[3]`; `values` has five.
/// `check(contents)` is called after each.
template <class List, class Check>
void GrowThroughDropping(const std::vector<typename List::value_type>& values, AddsCopies copies,
                         Check check) {
    using T = typename List::value_type;
    for (const GrowthCase& growth : kGrowthCases) {
        SCOPED_TRACE(growth.call);
        Dropping<List> list;
        // Makes room for all four up front, so filling never grows and `kept` matters for the
        // tested call alone.
        list.SetCapacity(4);
        for (int n = 0; n < 4; ++n) list.Add(values[n]);
        list.kept = growth.kept;
        const T& argument = growth.argument < 4 ? list.Data()[growth.argument] : values[4];
        const bool answer =
            growth.insertAt < 0 ? list.Add(argument) : list.Insert(growth.insertAt, argument);
        const bool copied = copies == kAppendsCopies && growth.copied;
        EXPECT_EQ(answer, copied || growth.answer);
        std::vector<T> expected;
        for (const int index : copied ? *growth.copied : growth.contents) {
            expected.push_back(values[index]);
        }
        EXPECT_EQ(Contents<T>(list), expected);
        EXPECT_EQ(list.Capacity(), growth.kept + 1);
        check(expected);
    }
}

TEST(List, RechecksIndexAndOwnElementAfterSetCapacityDropsElements) {
    GrowThroughDropping<ListOfInts>({0, 1, 2, 3, 4}, kAppendsCopies, [](auto&) {});
    GrowThroughDropping<ListOfStrings>({Text(0), Text(1), Text(2), Text(3), Text(4)},
                                       kRefusesDropped, [](auto&) {});

    Counted objects[5];
    GrowThroughDropping<CountedList>(
        {&objects[0], &objects[1], &objects[2], &objects[3], &objects[4]}, kRefusesDropped,
        [&](const std::vector<Counted*>& contents) {
            for (Counted& object : objects) {
                EXPECT_EQ(object.RefCount(), std::ranges::count(contents, &object));
            }
        });
    for (const Counted& object : objects) EXPECT_EQ(object.RefCount(), 0);

    // A list of pointers that holds no references appends the pointer that it copied.
    int object = 0;
    Dropping<FixedList> fixed;
    fixed.SetCapacity(2);
    fixed.Add(&object);
    fixed.Add(&object);
    // Growth empties the list, and the pointer copied from slot 1 lands at 0. With -1 set below,
    // nothing is dropped, so the next one lands at 1.
    fixed.kept = 0;
    EXPECT_EQ(fixed.Add(fixed.Data()[1]), 0);
    EXPECT_THAT(fixed, ElementsAre(&object));
    fixed.kept = -1;
    EXPECT_EQ(fixed.Add(&object), 1);
}

TEST(Bag, FillsAHoleWithTheLastElement) {
    int a = 0, b = 0, c = 0, d = 0;
    Bag bag;
    for (int* const element : {&a, &b, &c, &a, &d}) bag.Add(element);
    // The first `a` leaves and `d` moves into its place, giving d, b, c, a. Removing index 1 then
    // moves the last `a` there, and removing index 2 takes the last element, so nothing has to
    // move.
    EXPECT_TRUE(bag.Remove(&a));
    EXPECT_THAT(bag, ElementsAre(&d, &b, &c, &a));
    EXPECT_TRUE(bag.RemoveAt(1));
    EXPECT_TRUE(bag.RemoveAt(2));
    EXPECT_FALSE(bag.RemoveAt(2));
    EXPECT_FALSE(bag.Remove(&b));
    EXPECT_THAT(bag, ElementsAre(&d, &a));
}

TEST(FixedList, KeepsIndicesAndReusesSlotsWhenAsked) {
    int objects[4] = {};
    for (const bool reuse : {true, false}) {
        Dice dice(2);
        const _FixedList<void*> original(reuse);
        _FixedList<void*> list(original);
        std::vector<void*> model;
        for (int step = 0; step < 500; ++step) {
            void* const value = dice(0, 9) ? &objects[dice(0, 3)] : nullptr;
            const int action = dice(0, 2);
            if (action == 0) {
                // The model gains a slot only when no empty one can be reused. For {x, null, y},
                // reuse fills slot 1, and without it the value goes to slot 3. Adding null with
                // reuse leaves the slot free for the next `Add`.
                if (!reuse || IndexIn<void*>(model, nullptr) < 0) model.push_back(nullptr);
                const int slot = reuse ? IndexIn<void*>(model, nullptr) : Size(model) - 1;
                model[slot] = value;
                ASSERT_EQ(list.Add(value), slot);
            } else {
                const int slot = action == 1 ? IndexIn(model, value) : dice(-1, Size(model));
                ASSERT_EQ(action == 1 ? list.Remove(value) : list.RemoveAt(slot), Has(model, slot));
                // The slot is emptied but stays, so later indices do not shift and the count never
                // falls.
                if (Has(model, slot)) model[slot] = nullptr;
            }
            ASSERT_EQ(Contents<void*>(list), model);
            ASSERT_EQ(list.EffectiveCount(), Size(model) - std::ranges::count(model, nullptr));
        }
    }
}

TEST(FixedList, TakesItsFlagFromTheConstructorAndReportsFailedGrowth) {
    int object = 0;
    FixedList source;
    source.Add(nullptr);
    // The copy reuses slots, so the null at slot 0 is filled. The constructor that takes a pointer
    // copies the contents but sets its own flag, and so appends at slot 1.
    EXPECT_EQ(FixedList(source).Add(&object), 0);
    _FixedList<void*> appending(&source, false);
    EXPECT_EQ(appending.Add(&object), 1);

    TestAllocator allocator;
    allocator.FailAll();
    EXPECT_EQ(appending.Add(&object), -1);
    EXPECT_THAT(appending, ElementsAre(nullptr, &object));
}

}  // namespace
}  // namespace VEK::Objects
