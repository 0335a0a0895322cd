/*
 * Checks the stack and one-dimensional array containers against plain expectations. The stack runs
 * through 2000 dice-chosen steps beside a std::vector and a separately computed capacity, and both
 * are compared after each step. The other tests pin down what a clone keeps, how searches treat
 * odd indices and float values, and what remains when allocation fails.
 */
#include <cmath>
#include <typeinfo>

#include "containers/Model.h"
#include "support/TestAllocator.h"
#include "vek/containers/Array1.h"
#include "vek/containers/Stack.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::ElementsAre;

TEST(Stack, FollowsVector) {
    constexpr int kUntouched = -1;
    Dice dice(4);
    StackOfInts stack;
    std::vector<int> model;
    int capacity = 0;
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        const int value = dice(1, 9);
        const int action = dice(0, 7);
        // Popping an empty stack must leave the output argument alone, so this has to stay -1.
        int popped = kUntouched;
        if (action < 4) {
            ASSERT_TRUE(action < 2 ? stack.Push(value) : stack.Push(&value));
            // Growth happens only when the stack is full: 0 becomes 2, then 6, then 14.
            if (Size(model) == capacity) capacity = 2 * capacity + 2;
            model.push_back(value);
        } else if (action == 4) {
            capacity = dice(0, Size(model) + 4);
            ASSERT_TRUE(stack.SetCapacity(capacity));
            // A capacity below the count drops the newest elements: five elements cut to capacity
            // 3 keep the first three.
            model.resize(std::min(Size(model), capacity));
        } else if (action == 5) {
            ASSERT_EQ(stack.Pop(), model.empty() ? 0 : model.back());
        } else {
            ASSERT_EQ(stack.Pop(&popped), !model.empty());
            ASSERT_EQ(popped, model.empty() ? kUntouched : model.back());
        }
        // The model shrinks last, because both pop checks above still read its back().
        if (action > 4 && !model.empty()) model.pop_back();

        ASSERT_EQ(Contents<int>(stack), model);
        ASSERT_EQ(stack.Capacity(), capacity);
        ASSERT_EQ(stack.IsEmpty(), model.empty());
        ASSERT_EQ(stack.Peek(), model.empty() ? 0 : model.back());
        ASSERT_EQ(stack.IndexOf(value), IndexIn(model, value));
    }
}

TEST(Stack, CloneIsAnIndependentPlainStack) {
    StackOfFloats stack;
    for (const float value : {1.f, 2.f, 3.f}) stack.Push(value);
    const Owned<IClone> clone(stack.Clone());
    stack.Clear();
    stack.Push(0);
    EXPECT_EQ(stack.Capacity(), 6);

    const IClone& cloned = *clone;
    // The static_cast below relies on the clone being exactly a _Stack<float>.
    ASSERT_EQ(typeid(cloned), typeid(_Stack<float>));
    const auto& copy = static_cast<const _Stack<float>&>(cloned);
    EXPECT_THAT(Contents<float>(copy), ElementsAre(1, 2, 3));
    EXPECT_EQ(copy.Capacity(), 6);
}

TEST(Array1, EachElementTypeHasItsOwnDefaultSize) {
    const int previous = std::exchange(ArrayOfInts::_arrayCount, 0);
    EXPECT_EQ(ArrayOfInts().Count(), 0);
    EXPECT_EQ(ArrayOfFloats().Count(), 32);
    ArrayOfInts::_arrayCount = previous;
    EXPECT_EQ(ArrayOfInts().Capacity(), 32);
    EXPECT_EQ(_Array1<int>(-1).Array(), nullptr);
}

TEST(Array1, FillsSearchesAndClones) {
    _Array1<float> array(4);
    array.Clear(7);
    array[1] = NAN;
    array[2] = -0.0f;
    // Both indices lie outside the four elements, and the writes must not reach any of them, as
    // the clone's 7, 1, 0, 7 shows later.
    array[-1] = array[4] = 9;
    EXPECT_EQ(array.IndexOf(7, -5), 0);
    EXPECT_EQ(array.IndexOf(7, 1), 3);
    EXPECT_EQ(array.IndexOf(7, 4), -1);
    EXPECT_EQ(array.IndexOf(0, 0), 2);
    EXPECT_FALSE(array.Contains(NAN));

    // NaN equals nothing, itself included, so ElementsAre could not match it.
    array[1] = 1;
    const Owned<IClone> clone(array.Clone());
    array.Clear(5);
    std::vector<float> seen;
    for (auto it = dynamic_cast<_Array1<float>&>(*clone).GetIterator(); it.MoveNext();) {
        seen.push_back(it.Current());
    }
    EXPECT_THAT(seen, ElementsAre(7, 1, 0, 7));
}

TEST(StackAndArray, StayUsableWithoutMemory) {
    // The only slot is filled before the allocator starts to fail, so the second push has to grow
    // and must leave the first element intact.
    _Stack<int> stack(1);
    stack.Push(1);
    TestAllocator allocator;
    allocator.FailAll();
    EXPECT_FALSE(stack.Push(2));
    EXPECT_THAT(Contents<int>(stack), ElementsAre(1));
    EXPECT_EQ(stack.Clone(), nullptr);
    EXPECT_EQ(_Stack<int>(&stack).Capacity(), 0);
    EXPECT_EQ(ArrayOfStrings().Count(), 0);
}

}  // namespace
}  // namespace VEK::Objects
