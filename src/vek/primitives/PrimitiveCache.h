#pragma once

#include "vek/containers/HashMap.h"
#include "vek/core/AutoPtr.h"
#include "vek/primitives/APrimitive.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {

extern template class _HashTable<_KeyValue<AutoPtr<APrimitive>, UString*>, UString*,
                                 _KeyValueHasher<AutoPtr<APrimitive>, UString*, _Hasher<UString*>>>;
extern template class _HashMap<AutoPtr<APrimitive>, UString*>;

/// The unit prototypes of the shapes that can be instanced, keyed by their interned names.
///
/// `ObjModel::Initialize` fills it and `ObjModel::Release` destroys it. In between it is only
/// read, so any thread may look a prototype up.
class VEK_API PrimitiveCache : public _HashMap<AutoPtr<APrimitive>, UString*, _Hasher<UString*>> {
public:
    PrimitiveCache();
    ~PrimitiveCache() override;

    /// The process-wide cache, created empty on first use; null when there is no memory for it.
    static PrimitiveCache* Instance();

    /// A prototype that a primitive still holds lives on until that primitive lets it go.
    static void Destroy();

    /// Adds the prototypes, whatever the cache holds; a lookup finds the oldest of a name. One for
    /// which there is no memory is left out, and where `std::bad_alloc` passes, so are the rest.
    virtual void Initialize();

    static PrimitiveCache* mInstance;
};

}  // namespace VEK::Objects
