#include "vek/containers/BitArray.h"

#include <algorithm>
#include <functional>

namespace VEK::Objects {
namespace {

constexpr unsigned kAllOnes = ~0u;

/// Sums the bits in pairs, nibbles and bytes. Unlike `std::popcount`, which is a library call on
/// the baseline processor, a loop over this works on several words at once.
constexpr int CountBits(unsigned word) {
    word -= (word >> 1) & 0x55555555u;
    word = (word & 0x33333333u) + ((word >> 2) & 0x33333333u);
    word = (word + (word >> 4)) & 0x0f0f0f0fu;
    word += word >> 8;
    word += word >> 16;
    return static_cast<int>(word & 0x3fu);
}

}  // namespace

BitArray::BitArray(int length, bool value) {
    if (Length(length, false) && value) SetAll();
}

BitArray::BitArray(const BitArray& other) : HeapOperators() { *this = other; }

BitArray& BitArray::operator=(const BitArray& other) {
    if (this != &other && Length(other.mLength, true)) {
        std::ranges::copy(other.LowerWords(), mWords.get());
        mTopWord = other.mTopWord;
    }
    return *this;
}

bool BitArray::Length(int length, bool keep) {
    if (length < 0) return false;
    if (length <= mLength) {
        Truncate(length);
    } else if (!Extend(length)) {
        return false;
    }
    if (!keep) ClearAll();
    return true;
}

void BitArray::SetAll() { Fill(kAllOnes); }

void BitArray::ClearAll() { Fill(0); }

void BitArray::Invert() {
    for (Word& word : LowerWords()) word = ~word;
    mTopWord = ~mTopWord;
}

template <class Operation>
BitArray& BitArray::Combine(const BitArray& other, Operation operation) {
    if (mLength != other.mLength) return *this;
    const std::span words = LowerWords();
    std::transform(words.begin(), words.end(), other.mWords.get(), words.begin(), operation);
    mTopWord = operation(mTopWord, other.mTopWord);
    return *this;
}

BitArray& BitArray::operator^=(const BitArray& other) { return Combine(other, std::bit_xor()); }

BitArray& BitArray::operator|=(const BitArray& other) { return Combine(other, std::bit_or()); }

BitArray& BitArray::operator&=(const BitArray& other) { return Combine(other, std::bit_and()); }

bool BitArray::operator==(const BitArray& other) const {
    const std::span words = LowerWords();
    return mLength == other.mLength && TopBits() == other.TopBits() &&
           std::equal(words.data(), words.data() + words.size(), other.mWords.get());
}

int BitArray::NumberSet() const {
    int count = CountBits(TopBits());
    for (const Word word : LowerWords()) count += CountBits(word);
    return count;
}

bool BitArray::IsFull() const { return IsFilledWith(kAllOnes); }

bool BitArray::IsEmpty() const { return IsFilledWith(0); }

void BitArray::DeleteSet(const BitArray& deleted) {
    int kept = 0;
    for (int position = 0; position < mLength; ++position) {
        if (!deleted[position]) Set(kept++, (*this)[position]);
    }
    Truncate(kept);
}

void BitArray::Shift(int distance) {
    if (distance > 0) {
        for (int from = distance; from < mLength; ++from) Set(from - distance, (*this)[from]);
    } else if (distance < 0) {
        for (int to = mLength - 1; to >= 0 && to + distance >= 0; --to) {
            Set(to, (*this)[to + distance]);
        }
    }
}

void BitArray::Rotate(int distance) {
    if (mLength == 0) return;
    const int remainder = distance % mLength;
    if (remainder == 0) return;
    // Reversing both parts and then the whole exchanges the parts without a work array.
    const int split = remainder < 0 ? remainder + mLength : remainder;
    ReverseRange(0, split);
    ReverseRange(split, mLength);
    Reverse();
}

void BitArray::Reverse() { ReverseRange(0, mLength); }

int BitArray::TopValueBitLength(int length) { return length - ArrayLength(length) * kWordBits; }

void BitArray::BlankExtraBits(Word& word, int length) {
    const int bits = TopValueBitLength(length);
    if (bits < kWordBits) word &= MaskOf(bits) - 1;
}

std::span<BitArray::Word> BitArray::LowerWords() const {
    return {mWords.get(), static_cast<size_t>(ArrayLength(mLength))};
}

BitArray::Word BitArray::TopBits() const {
    Word word = mTopWord;
    BlankExtraBits(word, mLength);
    return word;
}

void BitArray::Fill(Word pattern) {
    std::ranges::fill(LowerWords(), pattern);
    mTopWord = pattern;
}

bool BitArray::IsFilledWith(Word pattern) const {
    Word topPattern = pattern;
    BlankExtraBits(topPattern, mLength);
    return TopBits() == topPattern &&
           std::ranges::all_of(LowerWords(), [=](Word word) { return word == pattern; });
}

bool BitArray::Extend(int length) {
    mTopWord = TopBits();
    const int wordCount = ArrayLength(length);
    if (wordCount > ArrayLength(mLength)) {
        OwnedArray<Word> words(NewArray<Word>(wordCount));
        if (!words) return false;
        Word* const formerTop = std::ranges::copy(LowerWords(), words.get()).out;
        *formerTop = std::exchange(mTopWord, 0);
        std::fill(formerTop + 1, words.get() + wordCount, 0);
        mWords = std::move(words);
    }
    mLength = length;
    return true;
}

// The block is kept while any of it is in use, so shortening an array cannot fail.
void BitArray::Truncate(int length) {
    if (length > 0) mTopWord = WordOf(length - 1);
    mLength = length;
    if (ArrayLength(length) == 0) mWords.reset();
}

void BitArray::ReverseRange(int first, int end) {
    for (int last = end - 1; first < last; ++first, --last) {
        const bool bit = (*this)[first];
        Set(first, (*this)[last]);
        Set(last, bit);
    }
}

}  // namespace VEK::Objects
