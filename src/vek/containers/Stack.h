#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {

class IIterator;

/// A last-in-first-out stack of numbers or pointers, which grows as a list does. Index 0 is the
/// bottom.
template <class T, class L = NoLifetime<T>>
class VEK_API _Stack : public IClone, public HeapOperators, protected detail::ItemEquality {
public:
    _Stack() = default;

    /// An empty stack with room for `capacity` elements, or with none when there is no memory.
    explicit _Stack(int capacity) : mItems(capacity) {}

    /// A copy with its source's capacity. It is empty when there is no memory for that.
    explicit _Stack(const _Stack* other) : mItems(other ? &other->mItems : nullptr) {}

    /// The copy is always a `_Stack`, whatever class this stack has. Null unless it is whole.
    IClone* Clone() const override {
        Owned<_Stack> clone(New<_Stack>(this));
        return clone && clone->Capacity() == Capacity() && clone->Count() == Count()
                   ? clone.release()
                   : nullptr;
    }

    /// Always null: a stack gives no iterator.
    virtual IIterator* GetIterator() const { return nullptr; }

    /// False, and the value is dropped, when the stack cannot grow.
    bool Push(const T& value) { return mItems.Add(value); }
    bool Push(detail::PointeeIs<T> auto* value) { return value && Push(*value); }

    /// Zero or null on an empty stack.
    T Peek() const { return IsEmpty() ? T() : mItems[Count() - 1]; }
    T Pop() {
        if constexpr (kDropsNothing) {
            const int last = Count() - 1;
            if (last < 0) return T();
            const T top = Data()[last];
            mItems.RemoveAt(last);
            return top;
        } else {
            T top = Peek();
            mItems.RemoveAt(Count() - 1);
            return top;
        }
    }

    /// False, and `*top` is left alone, on an empty stack.
    bool Peek(T* top) const {
        if (!top || IsEmpty()) return false;
        *top = Peek();
        return true;
    }
    bool Pop(T* top) {
        if constexpr (kDropsNothing) {
            const int last = Count() - 1;
            if (!top || last < 0) return false;
            *top = Data()[last];
            return mItems.RemoveAt(last);
        } else {
            return Peek(top) && mItems.RemoveAt(Count() - 1);
        }
    }

    bool IsEmpty() const { return Count() == 0; }
    int Count() const { return mItems.Count(); }
    int Capacity() const { return mItems.Capacity(); }
    T* Data() const { return mItems.Data(); }

    /// An index outside the storage refers to a spare element.
    typename L::Reference operator[](int index) const { return mItems[index]; }

    /// The lowest index whose element equals `value`, or -1. Pointers compare by address.
    int IndexOf(const T& value) const { return mItems.IndexOf(value); }
    bool Contains(const T& value) const { return mItems.Contains(value); }

    /// Keeps the storage.
    void Clear() { mItems.Clear(); }

    /// Moves to exactly `capacity` slots, keeping the bottom elements. False, with the stack as it
    /// was, for a negative capacity and when there is no memory.
    bool SetCapacity(int capacity) { return mItems.SetCapacity(capacity); }

private:
    /// A plain element that leaves the stack needs nothing done to it: the slot keeps what it held.
    static constexpr bool kDropsNothing = detail::kIsPlain<T> && !L::kHoldsReferences;

    _ArrayList<T, L> mItems;
};

extern template class _Stack<int>;
extern template class _Stack<float>;
extern template class _Stack<void*>;
extern template class _Stack<char*>;
extern template class _Stack<wchar_t*>;
extern template class _Stack<KString*>;

class VEK_API StackOfInts : public _Stack<int> {
public:
    ~StackOfInts() override;
};

class VEK_API StackOfFloats : public _Stack<float> {
public:
    ~StackOfFloats() override;
};

class VEK_API StackOfObjects : public _Stack<void*> {
public:
    ~StackOfObjects() override;
};

class VEK_API StackOfCharAPtrs : public _Stack<char*> {
public:
    ~StackOfCharAPtrs() override;
};

class VEK_API StackOfCharPtrs : public _Stack<wchar_t*> {
public:
    ~StackOfCharPtrs() override;
};

class VEK_API StackOfStrings : public _Stack<KString*> {
public:
    ~StackOfStrings() override;
};

}  // namespace VEK::Objects
