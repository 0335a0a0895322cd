#include "vek/primitives/SimpleIndexBufferBuilder.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace VEK::Objects {
namespace {

constexpr int kInitialCapacity = 64;

}  // namespace

SimpleIndexBufferBuilder::SimpleIndexBufferBuilder() {
    SimpleIndexBufferBuilder::SetCapacity(kInitialCapacity);
}

SimpleIndexBufferBuilder::SimpleIndexBufferBuilder(const SimpleIndexBufferBuilder& other)
    : IIndexBufferBuilder(other), IClone(other), HeapOperators(other) {
    Reallocate(other.mCount, other.mIndices.get(), other.mCount);
}

SimpleIndexBufferBuilder& SimpleIndexBufferBuilder::operator=(
    const SimpleIndexBufferBuilder& other) {
    if (this != &other && Reallocate(other.mCount, other.mIndices.get(), other.mCount)) {
        IIndexBufferBuilder::operator=(other);
    }
    return *this;
}

IClone* SimpleIndexBufferBuilder::Clone() const { return New<SimpleIndexBufferBuilder>(*this); }

bool SimpleIndexBufferBuilder::Reallocate(int capacity, const unsigned* entries, int count) {
    OwnedArray<unsigned> array(NewArray<unsigned>(capacity));
    if (!array) return false;
    mCount = std::min(count, capacity);
    mCapacity = capacity;
    for (int i = 0; i < mCapacity; ++i) array[i] = i < mCount ? entries[i] : 0;
    mIndices = std::move(array);
    return true;
}

bool SimpleIndexBufferBuilder::SetCapacity(int capacity) {
    return capacity >= 0 && Reallocate(capacity, mIndices.get(), mCount);
}

bool SimpleIndexBufferBuilder::Reserve(int start, int count) {
    const i64 needed = i64{start} + count;
    if (needed <= mCapacity) return true;
    return needed <= INT_MAX && SetCapacity(static_cast<int>(std::min<i64>(2 * needed, INT_MAX)));
}

template <class Entry>
bool SimpleIndexBufferBuilder::Write(int at, int start, int count, const Entry* source,
                                     unsigned base) {
    if (at < 0 || start < 0 || count < 0 || !Reserve(at, count)) return false;
    for (i64 i = 0; i < count; ++i) mIndices[at + i] = source[start + i] + base;
    mCount = at + count;
    return true;
}

bool SimpleIndexBufferBuilder::AddTriangle(unsigned a, unsigned b, unsigned c) {
    const unsigned corners[] = {a, b, c};
    return Write(mCount, 0, 3, corners, 0);
}

bool SimpleIndexBufferBuilder::AddIndex(unsigned index) { return Write(mCount, 0, 1, &index, 0); }

bool SimpleIndexBufferBuilder::AddIndices(int start, int count, const unsigned short* source,
                                          unsigned base) {
    return count <= 0 || Write(mCount, start, count, source, base);
}

bool SimpleIndexBufferBuilder::AddIndices(int start, int count, const unsigned* source,
                                          unsigned base) {
    return count <= 0 || Write(mCount, start, count, source, base);
}

bool SimpleIndexBufferBuilder::SetIndices(int at, int start, int count,
                                          const unsigned short* source, unsigned base) {
    return Write(at, start, count, source, base);
}

bool SimpleIndexBufferBuilder::SetIndices(int at, int start, int count, const unsigned* source,
                                          unsigned base) {
    return Write(at, start, count, source, base);
}

void SimpleIndexBufferBuilder::Clear() {
    std::fill_n(mIndices.get(), mCapacity, 0);
    mCount = 0;
}

void SimpleIndexBufferBuilder::SetIndex(int at, unsigned index) {
    if (HasSlot(at)) mIndices[at] = index;
}

bool SimpleIndexBufferBuilder::Fits16Bit() const {
    return std::all_of(mIndices.get(), mIndices.get() + mCount,
                       [](unsigned index) { return index <= USHRT_MAX; });
}

}  // namespace VEK::Objects
