#include "vek/containers/StringHashes.h"

namespace VEK::Objects {

template class _HashTable<_KeyValue<void*, UString*>, UString*,
                          _KeyValueHasher<void*, UString*, _Hasher<UString*>>>;
template class _HashMap<void*, UString*>;

template class _HashTable<_KeyValue<int, UString*>, UString*,
                          _KeyValueHasher<int, UString*, _Hasher<UString*>>>;
template class _HashMap<int, UString*>;

StringToObjHash::~StringToObjHash() = default;
StringToIntHash::~StringToIntHash() = default;

}  // namespace VEK::Objects
