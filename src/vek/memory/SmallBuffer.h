#pragma once

#include <memory>
#include <type_traits>

#include "vek/memory/New.h"

namespace VEK::Objects {

/// A work array of zeroed elements: on the stack up to `kInline` of them, on the heap beyond.
/// When the heap answers null the buffer is empty and tests false.
template <class T, size_t kInline = 32>
class SmallBuffer {
    static_assert(std::is_trivially_destructible_v<T>);

public:
    struct ForOverwrite {};

    explicit SmallBuffer(size_t count) : SmallBuffer(count, ForOverwrite()) {
        std::uninitialized_value_construct_n(mData, mCount);
    }

    /// Leaves the elements unset, for an owner that writes every one before it reads any.
    SmallBuffer(size_t count, ForOverwrite)
        : mData(static_cast<T*>(count <= kInline ? mInline : detail::AllocateElements<T>(count))),
          mCount(mData ? count : 0) {}

    ~SmallBuffer() {
        if (mCount > kInline) VEKDelete(mData);
    }

    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;

    explicit operator bool() const { return mData != nullptr; }

    size_t Count() const { return mCount; }
    T* Data() { return mData; }
    const T* Data() const { return mData; }
    T& operator[](size_t index) { return mData[index]; }
    const T& operator[](size_t index) const { return mData[index]; }

    T* begin() { return mData; }
    T* end() { return mData + mCount; }
    const T* begin() const { return mData; }
    const T* end() const { return mData + mCount; }

private:
    alignas(T) std::byte mInline[kInline * sizeof(T)];
    T* mData;
    size_t mCount;
};

}  // namespace VEK::Objects
