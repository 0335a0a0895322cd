#pragma once

#include <string_view>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Objects::detail {

/// Where a string table takes its protocol blocks from.
enum TableMemory : int {
    kDefaultAllocator,
    kRuntimeHeap  ///< `malloc`, for a table that must outlive every allocator
};

/// A protocol block to give back with `VEKDelete`, or null.
void* AllocateTableMemory(TableMemory memory, size_t size);

/// Packs terminated copies of texts into blocks that never move, each at least twice as large as
/// the last.
template <class T>
class VEK_API TextStore {
public:
    TextStore(TableMemory memory, int firstCapacity);
    ~TextStore();
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    /// The copy, or null when there is no memory for it.
    const T* Add(std::basic_string_view<T> text);

private:
    /// The characters follow this header.
    struct Block {
        Block* previous;
    };

    /// Retires the current block, whose free end is never used; false changes nothing.
    bool ReAllocStringBuffer(size_t capacity);

    TableMemory mMemory;
    Block* mBlock = nullptr;
    size_t mCapacity;
    size_t mFill = 0;
};

extern template class TextStore<wchar_t>;
extern template class TextStore<char>;

}  // namespace VEK::Objects::detail
