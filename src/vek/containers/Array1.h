#pragma once

#include <algorithm>

#include "vek/containers/ListBase.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {

/// An array of numbers or pointers whose size is fixed when it is built. Its elements start unset.
/// It has size 0 when it was asked for a negative one, or when there was no memory.
template <class T, class L = NoLifetime<T>>
class VEK_API _Array1 : public IClone, public HeapOperators, protected detail::ItemEquality {
public:
    using Iterator = detail::IndexIterator<_Array1>;

    /// The size of a default-built array. Each element type has its own, and a host may change it.
    static int _arrayCount;

    _Array1() : _Array1(_arrayCount) {}
    explicit _Array1(int size) { InitCapacity(size); }
    explicit _Array1(const _Array1* other) : mItems(other ? &other->mItems : nullptr) {}

    /// The copy is always an `_Array1`, whatever class this array has. Null unless it is whole.
    IClone* Clone() const override {
        Owned<_Array1> clone(New<_Array1>(this));
        return clone && clone->Count() == Count() ? clone.release() : nullptr;
    }

    int Count() const { return mItems.Count(); }
    int Capacity() const { return Count(); }
    T* Array() const { return mItems.Data(); }

    /// An index outside the array refers to a spare element.
    typename L::Reference operator[](int index) const { return mItems[index]; }

    /// The lowest index from `from` on whose element equals `value`, or -1.
    int IndexOf(const T& value, int from = 0) const {
        return FindItem<T>(Array(), std::max(from, 0), Count(), value);
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    /// Writes `value` into every element; the size stays.
    void Clear(const T& value) {
        for (T& element : mItems) L::Replace(element, value);
    }

    Iterator GetIterator() const { return Iterator(*this); }

protected:
    /// Gives the array `size` elements; false, and nothing changes, when there is no memory.
    bool InitCapacity(int size) {
        if (!mItems.SetCapacity(size)) return false;
        mItems.SetCount(size);
        return true;
    }

private:
    _ListBase<T, L> mItems;
};

template <class T, class L>
int _Array1<T, L>::_arrayCount = 32;

extern template class _Array1<int>;
extern template class _Array1<short>;
extern template class _Array1<float>;
extern template class _Array1<void*>;
extern template class _Array1<wchar_t*>;
extern template class _Array1<KString*>;

class VEK_API ArrayOfInts : public _Array1<int> {
public:
    ~ArrayOfInts() override;
};

class VEK_API ArrayOfShorts : public _Array1<short> {
public:
    ~ArrayOfShorts() override;
};

class VEK_API ArrayOfFloats : public _Array1<float> {
public:
    ~ArrayOfFloats() override;
};

class VEK_API ArrayOfObjects : public _Array1<void*> {
public:
    ~ArrayOfObjects() override;
};

class VEK_API ArrayOfCharPtrs : public _Array1<wchar_t*> {
public:
    ~ArrayOfCharPtrs() override;
};

class VEK_API ArrayOfStrings : public _Array1<KString*> {
public:
    ~ArrayOfStrings() override;
};

}  // namespace VEK::Objects
