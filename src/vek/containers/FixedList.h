#pragma once

#include <algorithm>

#include "vek/containers/ListBase.h"

namespace VEK::Objects {

/// A list of pointers with stable slots: removal only sets a slot to null, so an element keeps the
/// index that `Add` gave it. `Count()` includes the empty slots.
template <class T, class L = NoLifetime<T>>
class VEK_API _FixedList : public _ListBase<T, L> {
public:
    /// With `reuseSlots`, `Add` fills the first empty slot before it appends.
    explicit _FixedList(bool reuseSlots) : mReuseSlots(reuseSlots) {}
    _FixedList() = default;
    explicit _FixedList(int capacity, bool reuseSlots = true)
        : _ListBase<T, L>(capacity), mReuseSlots(reuseSlots) {}
    explicit _FixedList(const _FixedList* other, bool reuseSlots = true)
        : _ListBase<T, L>(other), mReuseSlots(reuseSlots) {}

    /// The index of the slot that now holds `value`, or -1 when the list cannot grow.
    int Add(const T& value) {
        const int empty = mReuseSlots ? this->IndexOf(nullptr) : -1;
        if (this->SetAt(empty, value)) return empty;
        return _ListBase<T, L>::Add(value) ? this->Count() - 1 : -1;
    }

    /// Empties a slot; false when `index` is not below the count.
    bool RemoveAt(int index) { return this->HasElement(index) && this->SetAt(index, nullptr); }

    /// Empties the first slot that holds `value`; false when there is none.
    bool Remove(const T& value) { return RemoveAt(this->IndexOf(value)); }

    /// The number of slots that are not empty.
    int EffectiveCount() const {
        return this->Count() - static_cast<int>(std::count(this->begin(), this->end(), nullptr));
    }

private:
    bool mReuseSlots = true;
};

}  // namespace VEK::Objects
