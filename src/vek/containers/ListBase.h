#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "vek/containers/Elements.h"
#include "vek/containers/Lifetime.h"
#include "vek/core/IClone.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

/// A growable array of `T` whose elements are stored and dropped by the lifetime policy `L`.
///
/// A full list grows to twice its count plus two, and never shrinks by itself. Every slot holds a
/// constructed element, also past the count. A call that cannot get memory answers false, or lets
/// `std::bad_alloc` pass, with the list as it was: an element whose copy allocates, such as a value
/// string, is copied aside first and goes in only when the copy is whole. Moving a list copies it.
template <class T, class L = NoLifetime<T>>
class VEK_API _ListBase : public IClone, public HeapOperators, protected detail::ItemEquality {
public:
    using value_type = T;
    using Reference = typename L::Reference;
    using Iterator = detail::IndexIterator<_ListBase>;

    _ListBase() = default;

    /// An empty list with room for `capacity` elements, or with none when there is no memory.
    explicit _ListBase(int capacity) { _ListBase::SetCapacity(capacity); }

    /// A copy has its source's capacity. It is empty when there is no memory for all of it.
    _ListBase(const _ListBase& other) : _ListBase(&other) {}
    explicit _ListBase(const _ListBase* other) : _ListBase(other ? other->mCapacity : 0) {
        if (other && mCapacity == other->mCapacity) StoreAll(*other);
    }

    ~_ListBase() override { Clear(); }

    /// Takes the source's elements and capacity. The list is left empty when there is no memory,
    /// or when `SetCapacity` gives it less room than the source's elements need.
    _ListBase& operator=(const _ListBase& other) {
        if (this == &other) return *this;
        Clear();
        if (SetCapacity(other.mCapacity) && mCount == 0 && other.mCount <= mCapacity) {
            StoreAll(other);
        }
        return *this;
    }

    /// The copy is always a `_ListBase`, whatever class this list has. Null unless it is whole.
    IClone* Clone() const override {
        Owned<_ListBase> clone(New<_ListBase>(*this));
        return clone && clone->IsCopyOf(*this) ? clone.release() : nullptr;
    }

    /// Moves to an array of exactly `capacity` slots, dropping the elements that do not fit.
    /// A negative capacity is refused.
    virtual bool SetCapacity(int capacity) {
        if (capacity == mCapacity) return true;
        if (capacity < 0) return false;
        OwnedArray<T> data(capacity > 0 ? NewArray<T>(capacity) : nullptr);
        if (capacity > 0 && !data) return false;
        DropFrom(capacity);
        if (data) detail::RelocateToNew(Data(), mCount, data.get());
        mData.swap(data);
        mCapacity = capacity;
        return true;
    }

    /// Drops the elements past `count`, or takes further slots as they are (null in a list that
    /// holds references). The count stops at the capacity; a negative one is ignored.
    void SetCount(int count) {
        if (count < 0) return;
        DropFrom(count);
        count = std::min(count, mCapacity);
        if constexpr (L::kHoldsReferences) std::fill(end(), Data() + count, nullptr);
        mCount = count;
    }

    /// Drops every element, from the last to the first, and keeps the array.
    void Clear() { DropFrom(0); }

    /// Exchanges the elements and the arrays of two lists. It cannot fail.
    void Swap(_ListBase& other) noexcept {
        mData.swap(other.mData);
        std::swap(mCount, other.mCount);
        std::swap(mCapacity, other.mCapacity);
    }

    /// Appends `value`, which may be an element of this list.
    bool Add(const T& value) {
        if constexpr (detail::CopiedAside<T>) {
            T copy = value;
            if (!detail::IsWholeCopy(copy, value)) return false;
            if (mCount >= mCapacity && !Grow(value)) return false;
            RelocateLast(copy);
            return true;
        } else if constexpr (kAddsACopy) {
            // The copy stays where it is when the list grows. Growth is inline: a local list
            // whose class the compiler knows then never leaves the caller.
            const T copy = value;
            if (mCount >= mCapacity && !GrowBehindCopy(value)) [[unlikely]]
                return false;
            StoreLast(copy);
            return true;
        }
        if (mCount < mCapacity) [[likely]] {
            StoreLast(value);
            return true;
        }
        return GrowAndAdd(value);
    }

    /// False, and nothing changes, when `index` is outside the list's storage or when there is no
    /// memory for the copy.
    bool SetAt(int index, const T& value) {
        if (!HasSlot(index)) return false;
        if constexpr (detail::CopiedAside<T>) {
            T copy = value;
            if (!detail::IsWholeCopy(copy, value)) return false;
            detail::Relocate(copy, mData[index]);
        } else {
            L::Replace(mData[index], value);
        }
        return true;
    }

    /// An index outside the list's storage refers to a spare element.
    Reference GetAt(int index) const {
        return HasSlot(index) ? L::Refer(mData[index]) : L::Spare();
    }
    Reference operator[](int index) const { return GetAt(index); }

    /// The lowest index whose element equals `value`, or -1. Pointers compare by address.
    int IndexOf(const T& value) const { return FindItem<T>(Data(), 0, mCount, value); }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    int Count() const { return mCount; }
    int Capacity() const { return mCapacity; }

    /// Null while the capacity is 0. Writing through it bypasses the lifetime policy.
    T* Data() const { return mData.get(); }
    T* begin() const { return Data(); }
    T* end() const { return Data() + mCount; }

    Iterator GetIterator() const { return Iterator(*this); }

protected:
    bool HasElement(int index) const { return detail::IsBelow(index, mCount); }

    /// Makes room for one more element as `Add` does, and answers where `value`, which may be an
    /// element of this list, is now. Null when there is no room, and when a derived class's
    /// `SetCapacity`, which may answer true without giving the room, has dropped `value`.
    const T* Grow(const T& value) {
        const int own = detail::IndexOfAddress(std::addressof(value), Data(), mCount);
        if (!Grow() || own >= mCount) return nullptr;
        return own >= 0 ? Data() + own : std::addressof(value);
    }

    /// Moves `value` behind the last element, into room that there is; nothing is allocated.
    void RelocateLast(T& value) {
        detail::Relocate(value, mData[mCount]);
        ++mCount;
    }

    /// Ends a removal that has moved `removed` out of the list and left the last slot vacant. The
    /// policy hears of it only when the list is whole again.
    void FinishRemoval(T& removed) {
        T& vacant = mData[--mCount];
        L::Drop(L::kHoldsReferences ? removed : vacant);
    }

private:
    /// A reference stored past the count would never be released.
    bool HasSlot(int index) const {
        return detail::IsBelow(index, L::kHoldsReferences ? mCount : mCapacity);
    }

    void StoreLast(const T& value) {
        const int index = mCount;
        L::Store(mData[index], value);
        mCount = index + 1;
    }

    /// Copies the elements of `other` into an empty list with room for them; a list whose
    /// elements cannot all be copied is left empty.
    void StoreAll(const _ListBase& other) {
        if constexpr (detail::kIsPlain<T> && !L::kHoldsReferences) {
            std::copy(other.begin(), other.end(), Data());
            mCount = other.mCount;
        } else if constexpr (detail::CopiedAside<T>) {
            try {
                for (const T& value : other) {
                    if (!Add(value)) return Clear();
                }
            } catch (...) {
                Clear();
                throw;
            }
        } else {
            for (const T& value : other) StoreLast(value);
        }
    }

    /// Whether this list holds a whole copy of `other`.
    bool IsCopyOf(const _ListBase& other) const {
        return mCapacity == other.mCapacity && mCount == other.mCount;
    }

    /// Makes room for one more element. A `SetCapacity` of a derived class may answer true without
    /// giving that room.
    bool Grow() {
        const i64 grown = std::min<i64>(2 * i64{mCount} + 2, std::numeric_limits<int>::max());
        return SetCapacity(static_cast<int>(grown)) && mCount < mCapacity;
    }

    /// Makes room for one more element after `Add` has copied `value`. A copy of a plain value is
    /// whole whatever a derived class's `SetCapacity` drops, so the address of `value` is asked
    /// for only under a policy that holds references, where dropping the element that `value`
    /// may be can free what the copy points to. An address asked for keeps the caller's variable,
    /// such as a loop counter, in memory at every append.
    bool GrowBehindCopy(const T& value) {
        if constexpr (L::kHoldsReferences) {
            return Grow(value) != nullptr;
        } else {
            return Grow();
        }
    }

    void DropFrom(int count) {
        while (mCount > count) L::Drop(mData[--mCount]);
    }

    [[gnu::noinline]] bool GrowAndAdd(const T& value) {
        const T* const grown = Grow(value);
        if (!grown) return false;
        StoreLast(*grown);
        return true;
    }

    /// Small plain values are appended as copies.
    static constexpr bool kAddsACopy = detail::kIsPlain<T> && sizeof(T) <= 2 * sizeof(void*);

    OwnedArray<T> mData;
    int mCount = 0;
    int mCapacity = 0;
};

}  // namespace VEK::Objects
