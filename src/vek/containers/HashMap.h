#pragma once

#include <memory>
#include <type_traits>

#include "vek/containers/HashTable.h"

namespace VEK::Objects {

/// One entry of a map.
template <class V, class K>
struct VEK_API _KeyValue {
    K key{};
    V value{};
};

/// Hashes a key with `H`, and an entry by its key.
template <class V, class K, class H>
struct VEK_API _KeyValueHasher {
    u64 operator()(const K& key) const { return hasher(key); }
    u64 operator()(const _KeyValue<V, K>& entry) const { return hasher(entry.key); }

    [[no_unique_address]] H hasher{};
};

/// A map from keys `K`, hashed by `H`, to values `V`. See `_HashTable` for duplicate keys and for
/// what a failed addition answers.
template <class V, class K, class H = _Hasher<K>>
class VEK_API _HashMap : public _HashTable<_KeyValue<V, K>, K, _KeyValueHasher<V, K, H>> {
    using Entry = _KeyValue<V, K>;
    using EntryHasher = _KeyValueHasher<V, K, H>;
    using Table = _HashTable<Entry, K, EntryHasher>;

public:
    _HashMap() = default;
    explicit _HashMap(const H& hasher) : Table(EntryHasher{hasher}) {}
    explicit _HashMap(int bucketCount, const H& hasher = H())
        : Table(bucketCount, EntryHasher{hasher}) {}
    explicit _HashMap(const _HashMap* other) : Table(other) {}

    /// The copy is always a `_HashMap`, whatever class this map has. Null when memory runs out.
    IClone* Clone() const override {
        Owned<_HashMap> clone(New<_HashMap>(this));
        return clone && clone->Capacity() == this->Capacity() ? clone.release() : nullptr;
    }

    V& Add(K key, const V& value) { return Table::Add(key, Entry{key, value}).value; }

    /// The value of the first entry with that key, unchanged; else as `Add`.
    V& FindOrAdd(K key, const V& value) {
        Entry* const found = this->_Find(key);
        return found ? found->value : Add(key, value);
    }

    /// Adds a value-initialised value for a key that is missing.
    V& operator[](K key) { return FindOrAdd(key, V()); }

    /// The value of the first entry with that key, or null. A null key is never found here.
    V* Find(K key) const {
        if constexpr (std::is_pointer_v<K>) {
            if (!key) return nullptr;
        }
        return ValueOf(this->_Find(key));
    }

    /// The value of the entry at `index` in bucket order, or null.
    V* ValueAt(int index) const { return ValueOf(Table::ValueAt(index)); }

    /// The key of the entry at `index` in bucket order, or null.
    K KeyAt(int index) const {
        const Entry* const entry = Table::ValueAt(index);
        return entry ? entry->key : K();
    }

private:
    static V* ValueOf(Entry* entry) { return entry ? std::addressof(entry->value) : nullptr; }
};

}  // namespace VEK::Objects
