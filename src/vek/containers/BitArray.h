#pragma once

#include <span>
#include <utility>

#include "vek/memory/New.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A vector of bits of any length. Up to 32 bits need no heap block.
///
/// An array that gets no memory when it is built has length 0; any other call that gets none
/// leaves it as it was.
class VEK_API BitArray : public HeapOperators {
public:
    BitArray() = default;
    BitArray(int length, bool value);
    BitArray(const BitArray& other);
    BitArray& operator=(const BitArray& other);

    int Length() const { return mLength; }

    /// Changes the length. New bits are clear, and so are the old ones unless `keep` is set. False
    /// for a negative length and when there is no memory.
    bool Length(int length, bool keep);

    /// False for a position outside the array.
    bool operator[](int position) const {
        return HasBit(position) && (WordOf(position) & MaskOf(position)) != 0;
    }

    /// False, and nothing changes, for a position outside the array.
    bool Set(int position, bool value) {
        if (!HasBit(position)) return false;
        Word& word = WordOf(position);
        word = value ? word | MaskOf(position) : word & ~MaskOf(position);
        return true;
    }

    void SetAll();
    void ClearAll();
    void Invert();

    /// These change nothing when the lengths differ.
    BitArray& operator^=(const BitArray& other);
    BitArray& operator|=(const BitArray& other);
    BitArray& operator&=(const BitArray& other);

    bool operator==(const BitArray& other) const;

    /// The number of bits that are set.
    int NumberSet() const;

    /// An array of length 0 is both full and empty.
    bool IsFull() const;
    bool IsEmpty() const;

    /// Removes each bit whose position is set in `deleted`, and closes the gaps.
    void DeleteSet(const BitArray& deleted);

    /// Moves the bits towards lower positions, or higher ones for a negative distance. The
    /// positions that no bit moves into keep their values.
    void Shift(int distance);

    /// As `Shift`, but the bits that leave at one end come back at the other.
    void Rotate(int distance);

    void Reverse();

private:
    using Word = unsigned;
    static constexpr int kWordBits = 32;

    /// The number of words below the top word.
    static int ArrayLength(int length) { return (length - 1) / kWordBits; }

    /// The number of bits of the top word that belong to the array.
    static int TopValueBitLength(int length);

    /// Clears the bits of a top word that lie beyond the array.
    static void BlankExtraBits(Word& word, int length);

    static Word MaskOf(int position) { return Word{1} << (position % kWordBits); }

    bool HasBit(int position) const { return position >= 0 && position < mLength; }

    const Word& WordOf(int position) const {
        const int index = position / kWordBits;
        return index < ArrayLength(mLength) ? mWords[index] : mTopWord;
    }
    Word& WordOf(int position) { return const_cast<Word&>(std::as_const(*this).WordOf(position)); }

    std::span<Word> LowerWords() const;
    Word TopBits() const;
    void Fill(Word pattern);
    bool IsFilledWith(Word pattern) const;
    bool Extend(int length);
    void Truncate(int length);

    /// The lower words and the top word, as one run of words.
    struct Words;

    /// Moves `count` bits from `from` to `to`, as `memmove` moves bytes.
    void MoveBits(int from, int to, int count);

    void ReverseRange(int first, int end);

    template <class Operation>
    BitArray& Combine(const BitArray& other, Operation operation);

    OwnedArray<Word> mWords;
    Word mTopWord = 0;  ///< Its bits beyond the length may hold anything.
    int mLength = 0;
};

}  // namespace VEK::Objects
