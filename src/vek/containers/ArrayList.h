#pragma once

#include "vek/containers/ListBase.h"

namespace VEK::Objects {

/// The ordered list: insertion and removal shift the later elements.
template <class T, class L = NoLifetime<T>>
class VEK_API _ArrayList : public _ListBase<T, L> {
public:
    _ArrayList() = default;
    explicit _ArrayList(int capacity) : _ListBase<T, L>(capacity) {}
    explicit _ArrayList(const _ArrayList* other) : _ListBase<T, L>(other) {}

    /// Inserts before the element at `index`; `Count()` appends. False for any other index, and
    /// when the list cannot grow. `value` may be an element of this list.
    bool Insert(int index, const T& value) {
        if (!HasPlace(index)) return false;
        if constexpr (detail::CopiedAside<T>) {
            // The copy is the step that can fail, so it comes before anything has changed.
            T copy = value;
            if (!detail::IsWholeCopy(copy, value) || !MakeRoom(index, value)) return false;
            this->RelocateLast(copy);
        } else {
            const T* stored = std::addressof(value);
            if (this->Count() >= this->Capacity()) {
                stored = this->Grow(value);
                if (!stored || !HasPlace(index)) return false;
            }
            // Storing is the step that can fail, so it comes before anything has moved.
            if (!this->Add(*stored)) return false;
        }
        MoveLastTo(index);
        return true;
    }

    /// False when no element has that index.
    bool RemoveAt(int index) {
        if (!this->HasElement(index)) return false;
        T* const place = this->begin() + index;
        T removed{};
        detail::Relocate(*place, removed);
        detail::Relocate(place + 1, this->Count() - 1 - index, place);
        this->FinishRemoval(removed);
        return true;
    }

    /// Removes the first element that equals `value`; false when there is none.
    bool Remove(const T& value) { return RemoveAt(this->IndexOf(value)); }
    bool Remove(detail::PointeeIs<T> auto* value) { return value && Remove(*value); }

private:
    /// Room for one more element. A derived class's `SetCapacity` may drop elements, and with them
    /// the place `index` or `value`, which may be an element of this list.
    bool MakeRoom(int index, const T& value) {
        return this->Count() < this->Capacity() || (this->Grow(value) && HasPlace(index));
    }

    /// Moves the last element to `index`, and the elements from there on one place up.
    void MoveLastTo(int index) {
        T* const place = this->begin() + index;
        const int later = this->Count() - 1 - index;
        if (later == 0) return;
        T inserted{};
        detail::Relocate(place[later], inserted);
        detail::Relocate(place, later, place + 1);
        detail::Relocate(inserted, *place);
    }

    /// Whether `Insert` can put an element at `index`.
    bool HasPlace(int index) const { return index >= 0 && index <= this->Count(); }
};

}  // namespace VEK::Objects
