/*
 * Checks BitArray against `vector<bool>`, first through thousands of random operations and then
 * move by move at lengths around the word edges. ArrayOf turns a model into an array and BitsOf
 * turns an array back, so results are compared bit by bit. ArrayOf also chooses what lies in the
 * top word beyond the length, because no result may depend on it. The last tests cover length
 * zero, extreme arguments and allocation failure.
 */
#include "vek/containers/BitArray.h"

#include <climits>

#include "containers/Model.h"
#include "support/TestAllocator.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using Bits = std::vector<bool>;

Bits BitsOf(const BitArray& array) {
    Bits bits(array.Length());
    for (int i = 0; i < array.Length(); ++i) bits[i] = array[i];
    return bits;
}

/// `padding` is what the top word holds beyond the length.
BitArray ArrayOf(const Bits& bits, bool padding) {
    // The fill reaches the whole top word, while the loop below writes only bits within the
    // length, so the padding survives it.
    BitArray array(Size(bits), padding);
    for (int i = 0; i < Size(bits); ++i) array.Set(i, bits[i]);
    return array;
}

TEST(BitArray, FollowsVectorOfBool) {
    Dice dice(8);
    // Half the lengths are spread evenly; the others lie within one of a multiple of 32, where a
    // word begins or ends. The lower limit catches 0 - 1.
    const auto anyLength = [&] {
        return dice(0, 1) ? dice(0, 130) : std::max(32 * dice(0, 4) + dice(-1, 1), 0);
    };
    BitArray array;
    Bits model;
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        const Bits before = model;
        const int length = Size(model);
        // Serves as an index in one case and as a distance in others, and reaches two past either
        // end so that both come out of range at times.
        const int distance = dice(-length - 2, length + 2);
        const bool flag = dice(0, 1);
        // Two operands in three have the array's own length, since the combining operators have an
        // effect only then.
        Bits operand(dice(0, 2) ? length : anyLength());
        for (auto&& bit : operand) bit = dice(0, 1);
        const BitArray other = ArrayOf(operand, flag);
        const auto combineInModel = [&](auto operation) {
            // Operands of another length must leave the array as it was.
            if (Size(operand) != length) return;
            std::transform(before.begin(), before.end(), operand.begin(), model.begin(), operation);
        };

        switch (dice(0, 12)) {
            case 0:
                // With `true` the old bits stay and added ones are clear; with `false`, in the
                // next case, all bits come out clear.
                model.resize(anyLength());
                ASSERT_TRUE(array.Length(Size(model), true));
                break;
            case 1:
                model.assign(anyLength(), false);
                ASSERT_TRUE(array.Length(Size(model), false));
                break;
            case 2:
                ASSERT_EQ(array.Set(distance, flag), Has(model, distance));
                if (Has(model, distance)) model[distance] = flag;
                break;
            case 3:
                flag ? array.SetAll() : array.ClearAll();
                model.assign(length, flag);
                break;
            case 4:
                array.Invert();
                model.flip();
                break;
            case 5:
                array ^= other;
                combineInModel(std::not_equal_to());
                break;
            case 6:
                array |= other;
                combineInModel(std::logical_or());
                break;
            case 7:
                array &= other;
                combineInModel(std::logical_and());
                break;
            case 8:
                array.Shift(distance);
                for (int i = 0; i < length; ++i) {
                    // A positive distance moves bits towards index 0. Places that no bit moves
                    // into keep their old value and are not cleared: 1011 shifted by 1 gives 0111.
                    if (Has(before, i + distance)) model[i] = before[i + distance];
                }
                break;
            case 9:
                array.Rotate(distance);
                for (int i = 0; i < length; ++i) {
                    // Three lengths keep the dividend from going negative: for length 1 the
                    // distance can be -3, and two lengths would leave -1.
                    model[i] = before[(i + distance + 3 * length) % length];
                }
                break;
            case 10:
                array.Reverse();
                model.assign(before.rbegin(), before.rend());
                break;
            case 11:
                array.DeleteSet(other);
                model.clear();
                for (int i = 0; i < length; ++i) {
                    // The bits marked in the operand are taken out and the rest close up.
                    // Positions past the operand's end count as unmarked.
                    if (!Has(operand, i) || !operand[i]) model.push_back(before[i]);
                }
                break;
            case 12:
                array = BitArray(other);
                // The const view selects copy assignment, so this assigns the array to itself and
                // must change nothing.
                array = std::as_const(array);
                model = operand;
                break;
        }
        const auto ones = std::count(model.begin(), model.end(), true);
        ASSERT_EQ(BitsOf(array), model);
        ASSERT_EQ(array.NumberSet(), ones);
        ASSERT_EQ(array.IsEmpty(), ones == 0);
        // An array of length zero is both empty and full.
        ASSERT_EQ(array.IsFull(), ones == Size(model));
        // The two may differ in padding, which equality must ignore.
        ASSERT_TRUE(array == ArrayOf(model, flag));
        ASSERT_EQ(array == other, model == operand);
    }
}

/// The moves work a word at a time; every length around the word edges, up to rotations long
/// enough to need no work array, against the standard library's moves of a `vector<bool>`.
TEST(BitArray, ShiftRotateAndReverseMatchTheStandardMoves) {
    Dice dice(34);
    std::vector<int> lengths;
    for (int length = 0; length <= 100; ++length) lengths.push_back(length);
    // Lengths reach 32 * 313 + 7 = 10,023 bits.
    for (const int words : {4, 5, 31, 32, 33, 100, 200, 313}) {
        for (const int offset : {-1, 0, 1, 7}) lengths.push_back(32 * words + offset);
    }
    for (const int length : lengths) {
        Bits bits(length);
        for (auto&& bit : bits) bit = dice(0, 1);
        const BitArray original = ArrayOf(bits, dice(0, 1));
        std::vector<int> distances = {0,   1,      -1,      5,          -5,      31,     -31,
                                      32,  -32,    33,      -33,        37,      -37,    64,
                                      -65, length, -length, length + 1, INT_MIN, INT_MAX};
        for (const int part : {1, 2, 3}) {
            distances.push_back(length * part / 4);
            distances.push_back(-length * part / 4 - 1);
            // For longer arrays this leaves just 1 to 41 bits to move, which is at most two words'
            // worth.
            distances.push_back(length - 1 - dice(0, 40));
        }
        for (const int distance : distances) {
            SCOPED_TRACE(testing::Message() << length << " bits by " << distance);
            Bits shifted = bits;
            // A distance of the whole length or more moves no bit into range, so the expected bits
            // stay as they are.
            if (distance > 0 && distance < length) {
                std::copy(bits.begin() + distance, bits.end(), shifted.begin());
            } else if (distance < 0 && distance > -length) {
                // Source and target overlap, so a move towards the end has to copy from the back.
                std::copy_backward(bits.begin(), bits.end() + distance, shifted.end());
            }
            BitArray array = original;
            array.Shift(distance);
            ASSERT_EQ(BitsOf(array), shifted);

            Bits rotated = bits;
            if (length > 0) {
                // The remainder takes the sign of the distance, so a length is added before
                // dividing again: -33 at length 32 gives -1, then 31.
                const int split = static_cast<int>((distance % length + i64{length}) % length);
                std::rotate(rotated.begin(), rotated.begin() + split, rotated.end());
            }
            array = original;
            array.Rotate(distance);
            ASSERT_EQ(BitsOf(array), rotated);
            ASSERT_EQ(array.NumberSet(), original.NumberSet());
        }
        Bits reversed = bits;
        std::reverse(reversed.begin(), reversed.end());
        BitArray array = original;
        array.Reverse();
        ASSERT_EQ(BitsOf(array), reversed) << length;
        ASSERT_TRUE(array == ArrayOf(reversed, false));
    }
}

TEST(BitArray, ArraysOfLengthZeroAreEqualAndGrowClear) {
    BitArray ones(0, true);
    EXPECT_TRUE(ones == BitArray());
    // The fill asked for at length zero must not show up as set bits when the array grows.
    ones.Length(5, true);
    EXPECT_TRUE(ones.IsEmpty());
}

TEST(BitArray, ExtremeArgumentsStayInside) {
    BitArray array = ArrayOf({true, false, false}, true);
    for (const int extreme : {INT_MIN, INT_MAX}) {
        // Neither extreme moves a bit into range, so the array is still 1, 0, 0 when it is rotated
        // below.
        array.Shift(extreme);
        EXPECT_FALSE(array.Set(extreme, true));
        EXPECT_FALSE(array[extreme]);
    }
    EXPECT_FALSE(array.Length(-1, false));
    array.Rotate(INT_MIN);  // leaves 1 when divided by 3
    EXPECT_EQ(BitsOf(array), (Bits{false, false, true}));
    EXPECT_EQ(BitArray(-5, true).Length(), 0);
}

TEST(BitArray, NeedsMemoryOnlyToGrowPastAWord) {
    for (const Failure how : kFailures) {
        BitArray array(100, true);
        const BitArray larger(200, false);
        TestAllocator allocator;
        allocator.FailAll(how);
        // Up to 32 bits need no allocation; the 33rd does.
        EXPECT_EQ(BitArray(32, true).NumberSet(), 32);
        EXPECT_FALSE(Succeeds([] { return BitArray(33, true).Length() > 0; }));
        EXPECT_FALSE(Succeeds([&] { return array.Length(200, false); }));
        // True only if the array took the new length, so a failed copy has to leave it at 100
        // bits.
        EXPECT_FALSE(Succeeds([&] { return (array = larger).Length() != 100; }));
        // Deleting works in place even while allocations fail: 100 - 32 leaves 68 set bits.
        array.DeleteSet(BitArray(32, true));
        EXPECT_EQ(BitsOf(array), Bits(68, true));
    }
}

}  // namespace
}  // namespace VEK::Objects
