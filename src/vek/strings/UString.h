#pragma once

#include <atomic>
#include <compare>
#include <type_traits>

#include "vek/core/IHashable.h"
#include "vek/memory/HeapOperators.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {

class UString;
class UStringA;
class UniqueStringTable;

template <class T>
class BasicStringTable;

/// The interned string over the character type `T`.
template <class T>
using UStringOf = std::conditional_t<std::is_same_v<T, wchar_t>, UString, UStringA>;

/// What `UString` and `UStringA` share: the one object that a table hands out for a text, so that
/// names compare by pointer. The text belongs to the table and never changes; any thread may read
/// it.
///
/// The hash of a text is h = 31 h + c over its characters, from 0 and modulo 2^32; narrow
/// characters count as signed. A null text hashes and compares as the empty one.
template <class T>
class VEK_API BasicUString : public IHashable, public HeapOperators {
public:
    /// Negative after `MakeDeletable`.
    int Length() const { return mLength; }
    size_t GetLen() const { return static_cast<size_t>(mLength); }

    /// Null for a default-constructed string.
    const T* Buffer() const { return mBuffer; }
    operator const T*() const { return mBuffer; }
    /// Unchecked; the index `Length()` gives the terminator.
    T operator[](int index) const { return mBuffer[index]; }

    /// How many unique names have been derived from this one.
    int UseCount() const { return mUseCount.load(std::memory_order_relaxed); }

    unsigned HashCode() const override { return FastHash(); }
    /// Hashes the text anew and leaves the cache alone.
    unsigned CreateHashCode() const override;
    /// `HashCode` without the virtual call.
    unsigned FastHash() const {
        const unsigned cached = mHash.load(std::memory_order_relaxed);
        return cached != 0 ? cached : CacheHash();
    }
    /// Also measures the text when `length` is not null.
    static unsigned HashCodeOfString(const T* text, int* length = nullptr);

    /// Copies the text into `target`, or for null into a new string that the caller owns (null
    /// when there is no memory for it or for its text). A null buffer, or narrow text that the
    /// locale rejects, gives an invalid one.
    KString* ToKString(KString* target = nullptr) const;

    /// -1, 0 or 1 by unsigned character values.
    int Compare(const T* text) const;
    int Compare(const BasicUString& other) const { return Compare(other.mBuffer); }
    /// A narrow string meets the text as the locale converts it, or else the empty text.
    int Compare(const KString& other) const;

    /// Identity: whether both share one buffer. Every other operator compares the texts.
    bool operator==(const BasicUString& other) const { return mBuffer == other.mBuffer; }
    bool operator==(const KString& other) const { return Compare(other) == 0; }
    bool operator==(const T* text) const { return Compare(text) == 0; }
    std::weak_ordering operator<=>(const BasicUString& other) const {
        return *this == other ? std::weak_ordering::equivalent : *this <=> other.mBuffer;
    }
    std::weak_ordering operator<=>(const KString& other) const { return Compare(other) <=> 0; }
    std::weak_ordering operator<=>(const T* text) const { return Compare(text) <=> 0; }

protected:
    BasicUString() = default;
    explicit BasicUString(const T* text);
    /// A hash of 0 is computed when it is first asked for.
    BasicUString(const T* text, int length, int hash = 0);
    /// A copy shares the buffer, and its use count starts at 0.
    BasicUString(const BasicUString& other);
    BasicUString& operator=(const BasicUString& other);
    ~BasicUString() override = default;

    void UseCount(int count) { mUseCount.store(count, std::memory_order_relaxed); }
    /// Also forgets the cached hash.
    void SetBuffer(const T* text, int length);
    /// Keeps the length and the cached hash.
    void SetBuffer(const T* text) { mBuffer = text; }
    /// Makes the length negative, so that no table matches the string any more.
    void MakeDeletable();
    /// Deletes a string that no table holds.
    void ForceDelete();

private:
    friend class BasicStringTable<T>;
    friend class UniqueStringTable;

    unsigned CacheHash() const;

    const T* mBuffer = nullptr;
    int mLength = 0;
    mutable std::atomic<unsigned> mHash = 0;  ///< 0 until it has been computed
    std::atomic<int> mUseCount = 0;
};

/// An interned text of UTF-16 code units. Hosts get theirs from `Intern` or a `UniqueStringTable`.
class VEK_API UString : public BasicUString<wchar_t> {
public:
    UString() = default;
    UString(const UString&) = default;

    /// Negative, zero or positive by the lower-case forms of both texts in the current locale.
    int CompareNoCase(const UString& other) const;

protected:
    using BasicUString::BasicUString;
    UString& operator=(const UString&) = default;
};

/// An interned text of bytes. Hosts get theirs from `InternA` or a `UniqueStringTableA`.
class VEK_API UStringA : public BasicUString<char> {
public:
    /// `HashCodeOfString` of the lower-case form of the text.
    static unsigned HashCodeOfIString(const char* text, int* length = nullptr);

protected:
    using BasicUString::BasicUString;
    UStringA() = default;
    UStringA(const UStringA&) = default;
    UStringA& operator=(const UStringA&) = default;
    ~UStringA() override = default;
};

extern template class BasicUString<wchar_t>;
extern template class BasicUString<char>;

}  // namespace VEK::Objects
