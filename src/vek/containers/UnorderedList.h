#pragma once

#include "vek/containers/ListBase.h"

namespace VEK::Objects {

/// A bag: removal fills the hole with the last element, so it costs one move and loses the order.
template <class T, class L = NoLifetime<T>>
class VEK_API _UnorderedList : public _ListBase<T, L> {
public:
    _UnorderedList() = default;
    explicit _UnorderedList(int capacity) : _ListBase<T, L>(capacity) {}
    explicit _UnorderedList(const _UnorderedList* other) : _ListBase<T, L>(other) {}

    /// False when no element has that index.
    bool RemoveAt(int index) {
        if (!this->HasElement(index)) return false;
        T* const place = this->begin() + index;
        T* const last = this->end() - 1;
        T removed{};
        detail::Relocate(*place, removed);
        if (place != last) detail::Relocate(*last, *place);
        this->FinishRemoval(removed);
        return true;
    }

    /// Removes the first element that equals `value`; false when there is none.
    bool Remove(const T& value) { return RemoveAt(this->IndexOf(value)); }
};

}  // namespace VEK::Objects
