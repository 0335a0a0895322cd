#include "vek/containers/BitArray.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "vek/platform/Types.h"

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

/// The bits of a word in the opposite order.
constexpr unsigned ReverseBits(unsigned word) {
    word = ((word >> 1) & 0x55555555u) | ((word & 0x55555555u) << 1);
    word = ((word >> 2) & 0x33333333u) | ((word & 0x33333333u) << 2);
    word = ((word >> 4) & 0x0f0f0f0fu) | ((word & 0x0f0f0f0fu) << 4);
    return __builtin_bswap32(word);
}

/// The bits of a run of words from `first` up to `end`, which may lie beyond the word.
constexpr unsigned RangeMask(i64 first, i64 end) {
    const unsigned low = first <= 0 ? kAllOnes : first >= 32 ? 0 : kAllOnes << first;
    const unsigned high = end >= 32 ? kAllOnes : end <= 0 ? 0 : kAllOnes >> (32 - end);
    return low & high;
}

/// Two words read as one number hold their bits in order.
static_assert(std::endian::native == std::endian::little);

/// Rotations whose shorter part has at most this many bits go through a work array on the stack;
/// longer ones exchange the parts by reversals, so that no rotation needs the heap.
constexpr int kRotationBufferWords = 64;

}  // namespace

struct BitArray::Words {
    Word* lower;
    int lowerCount;  ///< the top word follows these
    Word* top;

    static Words Of(BitArray& array) {
        return {array.mWords.get(), ArrayLength(array.mLength), &array.mTopWord};
    }

    /// A plain run of `count` words, all of which count as lower words.
    static Words Of(Word* words, int count) { return {words, count, nullptr}; }

    int Count() const { return lowerCount + (top ? 1 : 0); }

    Word& operator[](i64 index) const { return index < lowerCount ? lower[index] : *top; }

    /// The 32 bits from `position` on; those outside the words read as 0.
    Word Extract(i64 position) const {
        const i64 index = position >= 0 ? position / kWordBits : -((-position + 31) / kWordBits);
        const int offset = static_cast<int>(position - index * kWordBits);
        const Word low = index >= 0 && index < Count() ? (*this)[index] : 0;
        if (offset == 0) return low;
        const Word high = index + 1 >= 0 && index + 1 < Count() ? (*this)[index + 1] : 0;
        return (low >> offset) | (high << (kWordBits - offset));
    }

    /// Writes `count` bits of `source` from `from` on to `to` and on. Where `source` is these
    /// words, the ranges may overlap: each word is read before it is overwritten.
    void Move(const Words& source, i64 from, i64 to, i64 count) const {
        if (count <= 0) return;
        const i64 firstWord = to / kWordBits;
        const i64 lastWord = (to + count - 1) / kWordBits;
        const auto moveWord = [&](i64 index) {
            const i64 start = index * kWordBits;
            const Word mask = RangeMask(to - start, to + count - start);
            const Word bits = source.Extract(start - to + from);
            Word& word = (*this)[index];
            word = (word & ~mask) | (bits & mask);
        };
        if (source.lower == lower && source.top == top && to > from) {
            MoveDownwards(from, to, firstWord, lastWord, moveWord);
            return;
        }
        // The whole words in the middle, where both runs are plain lower words.
        i64 index = firstWord;
        moveWord(index++);
        const i64 offsetBits = from - to;  // from the start of a destination word to its source
        if (offsetBits >= 0) {
            const i64 sourceWord = offsetBits / kWordBits;
            const int shift = static_cast<int>(offsetBits % kWordBits);
            const i64 end =
                std::min({lastWord, i64{lowerCount}, source.lowerCount - 1 - sourceWord});
            const Word* const sourceBase = source.lower + sourceWord;
            if (shift == 0 && end > index) {
                std::memmove(lower + index, sourceBase + index, (end - index) * sizeof(Word));
                index = end;
            }
            // Two words at a time, each read before it is overwritten: the reads run ahead of
            // the writes, so that the loop may work on several pairs at once.
            const i64 pairs = shift == 0 ? 0 : std::max<i64>((end - 1 - index) / 2, 0);
            const Word* const in = sourceBase + index;
            Word* const out = lower + index;
#if !defined(__clang__)
#pragma GCC ivdep
#endif
            for (i64 pair = 0; pair < pairs; ++pair) {
                u64 low, high;
                std::memcpy(&low, in + 2 * pair, sizeof low);
                std::memcpy(&high, in + 2 * pair + 2, sizeof high);
                const u64 bits = (low >> shift) | (high << (64 - shift));
                std::memcpy(out + 2 * pair, &bits, sizeof bits);
            }
            index += 2 * pairs;
        }
        for (; index <= lastWord; ++index) moveWord(index);
    }

    /// `Move` within these words towards higher positions, from the top word down.
    template <class MoveWord>
    void MoveDownwards(i64 from, i64 to, i64 firstWord, i64 lastWord, MoveWord moveWord) const {
        i64 index = lastWord;
        moveWord(index--);  // the words below the last are lower words
        const i64 wordsBack = (to - from) / kWordBits;
        const int shift = static_cast<int>((to - from) % kWordBits);
        const i64 stop = std::max(firstWord, wordsBack);
        if (shift == 0 && index > stop) {
            std::memmove(lower + stop + 1, lower + stop + 1 - wordsBack,
                         (index - stop) * sizeof(Word));
            index = stop;
        }
        for (; shift != 0 && index > stop; --index) {
            u64 pair;
            std::memcpy(&pair, lower + index - wordsBack - 1, sizeof pair);
            lower[index] = static_cast<Word>(pair >> (kWordBits - shift));
        }
        for (; index >= firstWord; --index) moveWord(index);
    }
};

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
    if (distance > 0 && distance < mLength) {
        MoveBits(distance, 0, mLength - distance);
    } else if (distance < 0 && distance > -mLength) {
        MoveBits(0, -distance, mLength + distance);
    }
}

void BitArray::Rotate(int distance) {
    if (mLength == 0) return;
    const int remainder = distance % mLength;
    if (remainder == 0) return;
    // Bit `split` comes to position 0.
    const int split = remainder < 0 ? remainder + mLength : remainder;
    const int shorter = std::min(split, mLength - split);
    if (shorter > kRotationBufferWords * kWordBits) {
        // Reversing both parts and then the whole exchanges the parts without a work array.
        ReverseRange(0, split);
        ReverseRange(split, mLength);
        Reverse();
        return;
    }
    Word buffer[kRotationBufferWords];
    const Words saved = Words::Of(buffer, kRotationBufferWords);
    const Words words = Words::Of(*this);
    if (split == shorter) {
        saved.Move(words, 0, 0, split);
        MoveBits(split, 0, mLength - split);
        words.Move(saved, 0, mLength - split, split);
    } else {
        saved.Move(words, split, 0, shorter);
        MoveBits(0, shorter, split);
        words.Move(saved, 0, 0, shorter);
    }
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

void BitArray::MoveBits(int from, int to, int count) {
    const Words words = Words::Of(*this);
    words.Move(words, from, to, count);
}

void BitArray::ReverseRange(int first, int end) {
    if (end - first < 2) return;
    const Words words = Words::Of(*this);
    // Reversing the words that hold the range, and the bits of each, brings the range's bits into
    // the right order at an offset, from which they then move into place.
    const int firstWord = first / kWordBits;
    const int lastWord = (end - 1) / kWordBits;
    const Word below = words[firstWord];
    const Word above = words[lastWord];
    for (int low = firstWord, high = lastWord; low <= high; ++low, --high) {
        const Word word = words[low];
        words[low] = ReverseBits(words[high]);
        words[high] = ReverseBits(word);
    }
    const int reversedFirst = (firstWord + lastWord + 1) * kWordBits - end;
    MoveBits(reversedFirst, first, end - first);
    // The bits of the outer words that lie outside the range come back.
    const Word keptBelow = RangeMask(0, first - firstWord * kWordBits);
    words[firstWord] = (words[firstWord] & ~keptBelow) | (below & keptBelow);
    const Word keptAbove = RangeMask(end - lastWord * kWordBits, kWordBits);
    words[lastWord] = (words[lastWord] & ~keptAbove) | (above & keptAbove);
}

}  // namespace VEK::Objects
