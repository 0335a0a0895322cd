#pragma once

#include <oneapi/tbb/spin_rw_mutex.h>

#include <cstddef>
#include <span>
#include <type_traits>

#include "vek/memory/HeapOperators.h"
#include "vek/strings/KString.h"
#include "vek/strings/TextStore.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {

class ObjModel;
class UniqueStringTableA;

/// What the two string tables share: they turn a text into the one string object that stands for
/// it. Nothing is ever removed, so a string keeps its address and its text for as long as its table
/// lives. Any thread may use a table.
///
/// A null argument, a `KString` that the locale cannot make narrow for the narrow table, and an
/// allocation that answers null all give null.
template <class T>
class VEK_API BasicStringTable : public HeapOperators {
    using String = UStringOf<T>;

public:
    virtual ~BasicStringTable() = default;

    String* Intern(const T* text);
    String* Intern(const KString& text);
    String* Intern(const KString* text) { return text ? Intern(*text) : nullptr; }
    /// This table's string for the text of one from any table.
    String* Intern(const String& text) { return Intern(text.Buffer()); }
    String* Intern(const String* text) { return text ? Intern(*text) : nullptr; }
    String* Intern(std::nullptr_t) { return nullptr; }

    /// Interns "name_0" at the first call for a name, "name_1" at the next, and so on, whether or
    /// not the table already holds that text. Null when there is no memory for the name, which then
    /// uses up no number.
    String* CreateUniqueName(const T* name);
    String* CreateUniqueName(const KString& name);
    String* CreateUniqueName(const KString* name) {
        return name ? CreateUniqueName(*name) : nullptr;
    }
    String* CreateUniqueName(const String& name) { return CreateUniqueName(name.Buffer()); }
    String* CreateUniqueName(const String* name) {
        return name ? CreateUniqueName(*name) : nullptr;
    }
    String* CreateUniqueName(std::nullptr_t) { return nullptr; }

    /// Looks a text up without adding it; null when it is absent. Here a null text, and one that
    /// cannot be converted, count as the empty text.
    String* operator[](const T* text) const;
    String* operator[](const KString& text) const;

protected:
    using Mutex = tbb::spin_rw_mutex;

    /// A text with its hash and length.
    struct Key;

    static constexpr int kDefaultBlockSize = 10000;

    BasicStringTable(detail::TableMemory memory, int blockSize)
        : mMemory(memory), mTexts(memory, blockSize) {}

    static bool Matches(const String& string, const Key& key);

    /// `count` default-constructed elements in one protocol block, or null.
    template <class Element>
    Element* Allocate(size_t count);

    /// Gives an empty string the table's own copy of a text. False when there is no memory.
    bool Fill(String& string, const Key& key);

    mutable Mutex mMutex;

private:
    using Table =
        std::conditional_t<std::is_same_v<T, wchar_t>, UniqueStringTable, UniqueStringTableA>;

    detail::TableMemory mMemory;
    detail::TextStore<T> mTexts;
};

/// The table of wide strings, built for hits: finding a text that is already there takes no lock
/// and no memory. It has 32768 buckets, each with room for its first string, and never rehashes.
class VEK_API UniqueStringTable : public BasicStringTable<wchar_t> {
public:
    UniqueStringTable() : UniqueStringTable(kBucketCount) {}
    /// `blockSize` is the size of the first block of text, in characters. The bucket count is fixed
    /// and the first argument ignored.
    explicit UniqueStringTable(int, int blockSize = kDefaultBlockSize)
        : UniqueStringTable(detail::kDefaultAllocator, blockSize) {}
    ~UniqueStringTable() override;

private:
    friend class BasicStringTable<wchar_t>;
    friend class ObjModel;

    struct InternNode;

    static constexpr int kBucketCount = 32768;

    UniqueStringTable(detail::TableMemory memory, int blockSize);

    /// Null until there has been memory for them: the first string that needs them takes them.
    InternNode* Heads() const;
    UString* Find(const Key& key) const;
    UString* InternImp(const Key& key);
    UString* AddString(const Key& key);

    InternNode* mHeads;
};

/// The table of narrow strings: a small fixed cost and a shared lock for every probe. It changes
/// its number of bins only when asked to.
class VEK_API UniqueStringTableA : public BasicStringTable<char> {
public:
    UniqueStringTableA() : UniqueStringTableA(kDefaultBinCount) {}
    /// `blockSize` is the size of the first block of text, in bytes. A table that could not get its
    /// bins takes them at the first string that memory allows; a count below 1 gives a table that
    /// takes no strings until `SetBinCount` succeeds.
    explicit UniqueStringTableA(int binCount, int blockSize = kDefaultBlockSize)
        : UniqueStringTableA(detail::kDefaultAllocator, binCount, blockSize) {}
    ~UniqueStringTableA() override;

    /// Spreads the strings over `count` bins. False, with nothing changed, for a count below 1 or
    /// when there is no memory.
    bool SetBinCount(int count);
    int BinCount() const;
    int Count() const;
    /// The strings whose hash modulo `BinCount()` is `bin`; 0 when there is no such bin.
    int Count(int bin) const;

private:
    friend class BasicStringTable<char>;
    friend class ObjModel;

    struct Entry;
    struct Bin;

    static constexpr int kDefaultBinCount = 257;

    UniqueStringTableA(detail::TableMemory memory, int binCount, int blockSize);

    /// Empty while the table has no memory for its bins.
    std::span<Bin> Bins() const;
    Bin& BinOf(unsigned hash) const;
    /// The caller holds the lock.
    UStringA* Scan(const Key& key) const;
    UStringA* Find(const Key& key) const;
    UStringA* InternImp(const Key& key);
    UStringA* AddString(const Key& key);

    Bin* mBins = nullptr;
    int mBinCount = 0;
    int mCount = 0;
};

extern template class BasicStringTable<wchar_t>;
extern template class BasicStringTable<char>;

}  // namespace VEK::Objects
