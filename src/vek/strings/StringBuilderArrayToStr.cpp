/*
 * Joins narrow strings into one heap block of exactly the needed size, measuring all pieces before
 * copying any. Assignment is a join of a single piece, and `Reset` leads back to the state without
 * a block.
 */
#include "vek/strings/StringBuilderArrayToStr.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#include "vek/strings/detail/Text.h"

namespace VEK::Objects {

namespace {

size_t LengthOf(const char* text) { return std::strlen(detail::OrEmpty(text)); }

}  // namespace

StringBuilderArrayToStr& StringBuilderArrayToStr::operator=(const StringBuilderArrayToStr& other) {
    const char* const text = other.Buffer();
    if (!text) {
        Reset();
    } else if (this != &other) {
        AssembleStrings(&text, 1);
    }
    return *this;
}

void StringBuilderArrayToStr::AssembleStrings(const char* const* texts, int count) {
    // A null array or a count below 1 gives no pieces, and the result is then an empty text in a
    // block of one character.
    const std::span pieces(texts, texts && count > 0 ? static_cast<size_t>(count) : 0);
    size_t total = 0;
    for (const char* piece : pieces) total += LengthOf(piece);

    // A piece may lie in the old block.
    const OwnedArray<char> previous = std::move(mBuffer);
    Reset();
    if (std::cmp_greater_equal(total, std::numeric_limits<int>::max())) return;
    SetCapacity(static_cast<int>(total) + 1);
    if (!mBuffer) return;

    char* end = Buffer();
    // "ab", null and "cde" add up to 5, so the block has 6 places; the null piece copies nothing.
    for (const char* piece : pieces) end = std::copy_n(piece, LengthOf(piece), end);
    *end = 0;
    mCount = static_cast<int>(total);
}

// Drops the text instead of moving it, so `AssembleStrings` must secure the old block before
// calling this.
void StringBuilderArrayToStr::SetCapacity(int capacity) {
    Reset();
    mBuffer.reset(NewArray<char>(static_cast<size_t>(std::max(capacity, 1))));
    if (mBuffer) mBuffer[0] = 0;
}

void StringBuilderArrayToStr::Reset() {
    mBuffer.reset();
    mCount = 0;
}

}  // namespace VEK::Objects
