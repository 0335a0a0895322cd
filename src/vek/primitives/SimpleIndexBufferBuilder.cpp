/*
 * Funnels every run of indices, appended or placed at a position, through `Write`, which asks
 * `Reserve` for room, converts the entries to the stored width and moves the count. `Reserve`
 * grows through `SetCapacity`, which like the constructors and assignment relies on `Reallocate`
 * to make an array and swap it in. The entry type held by the variant fixes the width, and
 * `std::visit` or `Slot` selects the matching code.
 */
#include "vek/primitives/SimpleIndexBufferBuilder.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "vek/containers/Elements.h"

namespace VEK::Objects {
namespace {

constexpr int kInitialCapacity = 64;

}  // namespace

SimpleIndexBufferBuilder::SimpleIndexBufferBuilder() : SimpleIndexBufferBuilder(k32Bit) {}

SimpleIndexBufferBuilder::SimpleIndexBufferBuilder(EIndexWidth width) {
    // The variant starts out with its 32-bit alternative, so the switch must precede `Reallocate`,
    // which reads the width from the alternative that its source holds.
    if (width == k16Bit) mIndices = OwnedArray<unsigned short>();
    Reallocate(kInitialCapacity, *this);
}

SimpleIndexBufferBuilder::SimpleIndexBufferBuilder(const SimpleIndexBufferBuilder& other)
    : IIndexBufferBuilder(other), IClone(other), HeapOperators(other) {
    Reallocate(other.mCount, other);
}

SimpleIndexBufferBuilder& SimpleIndexBufferBuilder::operator=(
    const SimpleIndexBufferBuilder& other) {
    // The base part is assigned only once the new array is in place, so a failed allocation
    // changes neither.
    if (this != &other && Reallocate(other.mCount, other)) IIndexBufferBuilder::operator=(other);
    return *this;
}

IClone* SimpleIndexBufferBuilder::Clone() const {
    Owned<SimpleIndexBufferBuilder> clone(New<SimpleIndexBufferBuilder>(*this));
    // A constructor cannot answer false, so a null array is how a copy that ran out of memory
    // shows; `clone` then deletes the object.
    return clone && clone->IndexData() ? clone.release() : nullptr;
}

template <class Entry>
Entry* SimpleIndexBufferBuilder::Slot(int at) const {
    const auto* const array = std::get_if<OwnedArray<Entry>>(&mIndices);
    return array && HasSlot(at) ? array->get() + at : nullptr;
}

bool SimpleIndexBufferBuilder::Reallocate(int capacity, const SimpleIndexBufferBuilder& source) {
    const int count = std::min(source.mCount, capacity);
    const auto takeCopy = [&]<class Entry>(const OwnedArray<Entry>& entries) {
        OwnedArray<Entry> array(NewArray<Entry>(capacity));
        if (!array) return false;
        // The new array is filled before it replaces the old one, which lets `source` be this very
        // builder and leaves everything untouched on failure. The tail is zeroed because slots
        // past the count can still be read.
        std::fill_n(std::copy_n(entries.get(), count, array.get()), capacity - count, 0);
        mIndices = std::move(array);
        return true;
    };
    if (!std::visit(takeCopy, source.mIndices)) return false;
    mCapacity = capacity;
    mCount = count;
    return true;
}

bool SimpleIndexBufferBuilder::SetCapacity(int capacity) {
    return capacity >= 0 && Reallocate(capacity, *this);
}

bool SimpleIndexBufferBuilder::Reserve(int start, int count) {
    // The sum is taken in 64 bits so that it cannot overflow. With 64 entries in a capacity of 64,
    // a triangle needs 67 and the capacity becomes 134; near the top the doubling stops at
    // INT_MAX.
    const i64 needed = i64{start} + count;
    if (needed <= mCapacity) return true;
    return needed <= INT_MAX && SetCapacity(static_cast<int>(std::min<i64>(2 * needed, INT_MAX)));
}

template <class Entry>
bool SimpleIndexBufferBuilder::Write(int at, int start, int count, const Entry* source,
                                     unsigned base) {
    if (at < 0 || start < 0 || count < 0) return false;

    // The builder's own entries move with its array.
    const Entry* const own = Slot<Entry>(0);
    // Remembered as a position rather than a pointer, since growing frees the array that `source`
    // may point into.
    const int position = own ? detail::IndexOfAddress(source, own, mCount) : -1;
    // A derived class's `Reserve` or `SetCapacity` may answer true with less room than asked.
    if (!Reserve(at, count) || i64{at} + count > mCapacity) return false;
    if (position >= 0) {
        if (i64{position} + start + count > mCapacity) return false;
        // Finds the same entry again in the array that is current after `Reserve`.
        source = Slot<Entry>(position);
    }

    const auto store = [&]<class Stored>(const OwnedArray<Stored>& entries) {
        for (i64 i = 0; i < count; ++i) {
            // The sum wraps as unsigned arithmetic does, and is then cut to the width stored.
            entries[at + i] = static_cast<Stored>(source[start + i] + base);
        }
    };
    std::visit(store, mIndices);
    // The count ends where this write ends, even if it was higher: 3 entries written at 0 into a
    // builder of 10 leave 3.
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
    // An empty or negative count succeeds here without touching the builder, whereas `SetIndices`
    // hands it to `Write`, which refuses a negative one.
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
    std::visit([this](const auto& entries) { std::fill_n(entries.get(), mCapacity, 0); }, mIndices);
    mCount = 0;
}

unsigned short* SimpleIndexBufferBuilder::Indices16(unsigned short at) {
    return Slot<unsigned short>(at);
}

unsigned* SimpleIndexBufferBuilder::Indices32(int at) { return Slot<unsigned>(at); }

unsigned SimpleIndexBufferBuilder::Index(int at) const {
    if (!HasSlot(at)) return 0;
    return std::visit([at](const auto& entries) -> unsigned { return entries[at]; }, mIndices);
}

void SimpleIndexBufferBuilder::SetIndex(int at, unsigned index) {
    // At most one of the two slots is non-null, as the variant holds a single width. The count
    // does not move, even for a slot beyond it.
    if (auto* const wide = Slot<unsigned>(at)) *wide = index;
    if (auto* const narrow = Slot<unsigned short>(at)) *narrow = static_cast<unsigned short>(index);
}

void* SimpleIndexBufferBuilder::IndexData() {
    return std::visit([](const auto& entries) -> void* { return entries.get(); }, mIndices);
}

bool SimpleIndexBufferBuilder::Fits16Bit() const {
    // Null means 16-bit entries or no array at all, and either answers true. Otherwise only the
    // counted entries matter: 65535 fits, 65536 does not.
    const unsigned* const wide = Slot<unsigned>(0);
    return !wide ||
           std::all_of(wide, wide + mCount, [](unsigned index) { return index <= USHRT_MAX; });
}

}  // namespace VEK::Objects
