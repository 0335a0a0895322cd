#pragma once

#include "vek/containers/HashMap.h"
#include "vek/strings/UString.h"

// Maps keyed by interned strings. The key is the string's address, not its text.

namespace VEK::Objects {

extern template class _HashTable<_KeyValue<void*, UString*>, UString*,
                                 _KeyValueHasher<void*, UString*, _Hasher<UString*>>>;
extern template class _HashMap<void*, UString*>;

extern template class _HashTable<_KeyValue<int, UString*>, UString*,
                                 _KeyValueHasher<int, UString*, _Hasher<UString*>>>;
extern template class _HashMap<int, UString*>;

/// Never frees what its values point to.
class VEK_API StringToObjHash : public _HashMap<void*, UString*> {
public:
    ~StringToObjHash() override;
};

class VEK_API StringToIntHash : public _HashMap<int, UString*> {
public:
    ~StringToIntHash() override;
};

}  // namespace VEK::Objects
