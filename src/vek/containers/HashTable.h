#pragma once

#include <span>

#include "vek/containers/ArrayList.h"
#include "vek/core/IClone.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

/// Hashes a pointer to an `IHashable`, such as an interned string. Null hashes to 0.
template <class K>
struct VEK_API _Hasher {
    unsigned operator()(const K& key) const { return key ? key->HashCode() : 0; }
};

/// A chained hash table of entries `KV`, each with a field `key` of type `K`. `H` hashes both.
///
/// The table never changes its number of buckets by itself, and does not refuse a key that it
/// already holds: lookups find the oldest entry. Pointer keys compare by address. A table whose
/// construction got no buckets finds and stores nothing until `SetCapacity` gives it some.
template <class KV, class K, class H>
class VEK_API _HashTable : public IClone, public HeapOperators, protected detail::ItemEquality {
    template <class Entry>
    class Cursor;

public:
    /// One bucket, in the order of insertion.
    class ValueList : public _ArrayList<KV> {};

    using Iterator = Cursor<KV>;
    using ConstIterator = Cursor<const KV>;

    static constexpr int kDefaultBucketCount = 41;

    _HashTable() : _HashTable(kDefaultBucketCount) {}
    explicit _HashTable(const H& hasher) : _HashTable(kDefaultBucketCount, hasher) {}
    explicit _HashTable(int bucketCount, const H& hasher = H()) : mHasher(hasher) {
        SetCapacity(bucketCount);
    }

    /// A copy with the same buckets. When memory runs out it has neither buckets nor entries.
    explicit _HashTable(const _HashTable* other) {
        if (!other) return;
        mHasher = other->mHasher;
        Rebuild(*other, other->mBucketCount);
    }

    /// The stored entry, in the bucket of `key`. When that bucket cannot grow, `Count()` stays as
    /// it was and the answer is a blank spare that no lookup finds.
    KV& Add(const K& key, const KV& entry) {
        ValueList* const bucket = BucketOf(key);
        if (!bucket || !bucket->Add(entry)) {
            detail::Reset(mSpare);
            return mSpare;
        }
        ++mCount;
        return *(bucket->end() - 1);
    }

    /// The first entry with that key, unchanged; else as `Add`.
    KV& FindOrAdd(const K& key, const KV& entry) {
        KV* const found = _Find(key);
        return found ? *found : Add(key, entry);
    }

    bool Contains(const K& key) const { return _Find(key) != nullptr; }

    /// Removes the first entry with that key; false when there is none.
    bool Remove(const K& key) {
        const KV* const found = _Find(key);
        if (!found) return false;
        ValueList& bucket = *BucketOf(key);
        --mCount;
        return bucket.RemoveAt(static_cast<int>(found - bucket.begin()));
    }

    /// Drops every entry and keeps the buckets with their storage.
    void Clear() {
        for (ValueList& bucket : Buckets()) bucket.Clear();
        detail::Reset(mSpare);
        mCount = 0;
    }

    /// Spreads the entries over `bucketCount` buckets. False, with the table as it was, for fewer
    /// than one bucket and when memory runs out.
    bool SetCapacity(int bucketCount) {
        return bucketCount == mBucketCount || Rebuild(*this, bucketCount);
    }

    /// The number of buckets.
    int Capacity() const { return mBucketCount; }
    int Count() const { return mCount; }

    /// The number of entries in one bucket; 0 for a bucket that does not exist.
    int Count(int bucket) const {
        return detail::IsBelow(bucket, mBucketCount) ? mBuckets[bucket].Count() : 0;
    }

    /// The entry at `index` in bucket order, or null. It walks the buckets at every call.
    KV* ValueAt(int index) const {
        if (!detail::IsBelow(index, mCount)) return nullptr;
        for (const ValueList& bucket : Buckets()) {
            if (index < bucket.Count()) return bucket.begin() + index;
            index -= bucket.Count();
        }
        return nullptr;
    }

    /// Stands before the first entry, and steps in the order of `ValueAt`.
    virtual Iterator GetIterator() { return Iterator(*this); }
    virtual ConstIterator GetIterator() const { return ConstIterator(*this); }

protected:
    /// The first entry with that key, or null.
    KV* _Find(const K& key) const {
        const ValueList* const bucket = BucketOf(key);
        if (!bucket) return nullptr;
        for (KV& entry : *bucket) {
            if (ItemEquals(entry.key, key)) return &entry;
        }
        return nullptr;
    }

private:
    /// `for (auto it = table.GetIterator(); it.MoveNext();) Use(it.Current());`
    template <class Entry>
    class Cursor {
    public:
        explicit Cursor(const _HashTable& table) : mTable(&table) {}

        /// Steps to the next entry; false when there is none.
        bool MoveNext() {
            for (; mBucket < mTable->Capacity(); ++mBucket, mIndex = -1) {
                if (++mIndex < mTable->Count(mBucket)) return true;
            }
            return false;
        }

        /// A spare entry before the first and after the last.
        Entry& Current() const {
            if (!detail::IsBelow(mIndex, mTable->Count(mBucket))) return detail::SpareElement<KV>();
            return mTable->mBuckets[mBucket][mIndex];
        }

    private:
        const _HashTable* mTable;
        int mBucket = 0;
        int mIndex = -1;
    };

    std::span<ValueList> Buckets() const {
        return {mBuckets.get(), static_cast<size_t>(mBucketCount)};
    }

    static size_t BucketIndex(u64 hash, int bucketCount) {
        return hash % static_cast<u64>(bucketCount);
    }

    ValueList* BucketOf(const K& key) const {
        return mBuckets ? &mBuckets[BucketIndex(mHasher(key), mBucketCount)] : nullptr;
    }

    /// Takes new buckets filled with the entries of `source`: all of them, or nothing changes.
    bool Rebuild(const _HashTable& source, int bucketCount) {
        OwnedArray<ValueList> buckets(bucketCount > 0 ? NewArray<ValueList>(bucketCount) : nullptr);
        if (!buckets) return false;
        const bool sameBuckets = bucketCount == source.mBucketCount;
        for (int from = 0; from < source.mBucketCount; ++from) {
            for (const KV& entry : source.mBuckets[from]) {
                const size_t to = sameBuckets ? from : BucketIndex(mHasher(entry), bucketCount);
                if (!buckets[to].Add(entry)) return false;
            }
        }
        mBuckets.swap(buckets);
        mBucketCount = bucketCount;
        mCount = source.mCount;
        return true;
    }

    OwnedArray<ValueList> mBuckets;
    [[no_unique_address]] H mHasher{};
    int mBucketCount = 0;
    int mCount = 0;
    KV mSpare{};
};

}  // namespace VEK::Objects
