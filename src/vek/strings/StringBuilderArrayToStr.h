#pragma once

#include "vek/memory/HeapOperators.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

/// Joins an array of narrow texts with one allocation. When that fails it is left without a buffer.
class VEK_API StringBuilderArrayToStr : public HeapOperators {
public:
    StringBuilderArrayToStr() = default;
    /// A copy has the text in a block of its own.
    StringBuilderArrayToStr(const StringBuilderArrayToStr& other) { *this = other; }
    StringBuilderArrayToStr& operator=(const StringBuilderArrayToStr& other);

    /// Replaces the text, which may itself be among the `count` texts. Null ones count as empty.
    void AssembleStrings(const char* const* texts, int count);
    /// Replaces the text with an empty one in a block of `capacity` bytes, 1 at least.
    void SetCapacity(int capacity);
    /// Gives the block back.
    void Reset();

    int Count() const { return mCount; }
    /// The terminated text; null while there is no block.
    char* Buffer() const { return mBuffer.get(); }

private:
    OwnedArray<char> mBuffer;
    int mCount = 0;
};

}  // namespace VEK::Objects
