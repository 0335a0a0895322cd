/*
 * Packs terminated copies of texts into chained blocks and frees the whole chain on destruction.
 * `Add` advances a fill mark and has `ReAllocStringBuffer` chain a larger block when a text does
 * not fit. Nothing here locks, so callers must serialize `Add`.
 */
#include "vek/strings/TextStore.h"

#include <algorithm>
#include <new>
#include <utility>

#include "vek/memory/HeapOperators.h"

namespace VEK::Objects::detail {

void* AllocateTableMemory(TableMemory memory, size_t size) {
    constexpr IMemoryAllocator* kMalloc = nullptr;
    return memory == kRuntimeHeap ? ::operator new(size, kMalloc)
                                  : HeapOperators::operator new(size);
}

template <class T>
TextStore<T>::TextStore(TableMemory memory, int firstCapacity)
    : mMemory(memory), mCapacity(static_cast<size_t>(std::max(firstCapacity, 1))) {
    ReAllocStringBuffer(mCapacity);
}

template <class T>
TextStore<T>::~TextStore() {
    while (mBlock) VEKDelete(std::exchange(mBlock, mBlock->previous));
}

template <class T>
const T* TextStore<T>::Add(std::basic_string_view<T> text) {
    const size_t need = mFill + text.size() + 1;
    if (!mBlock || need >= mCapacity) {
        // `need` still counts the old fill: with capacity 100, 95 used and a 10-character text it
        // is 106, so the new block holds 200. If the constructor got no block, a short text
        // retries the first capacity.
        size_t capacity = mCapacity;
        while (capacity <= need) capacity *= 2;
        if (!ReAllocStringBuffer(capacity)) return nullptr;
    }
    T* const copy = reinterpret_cast<T*>(mBlock + 1) + mFill;
    copy[text.copy(copy, text.size())] = 0;
    mFill += text.size() + 1;
    return copy;
}

template <class T>
bool TextStore<T>::ReAllocStringBuffer(size_t capacity) {
    void* const block = AllocateTableMemory(mMemory, sizeof(Block) + capacity * sizeof(T));
    if (!block) return false;
    // The old `mBlock` is read before the assignment, which links the chain the destructor walks.
    mBlock = ::new (block) Block{mBlock};
    mCapacity = capacity;
    mFill = 0;
    return true;
}

template class TextStore<wchar_t>;
template class TextStore<char>;

}  // namespace VEK::Objects::detail
