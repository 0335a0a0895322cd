#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class UString;

/// The root of the object model: an object that knows its class by an interned name.
class VEK_API IBaseInterface {
public:
    virtual ~IBaseInterface() = default;

    /// The object as the class whose `InterfaceID()` is `id`, or null when it is no such thing.
    virtual void* GetInterface(const UString* id) = 0;

    /// The same pointer for all objects of one class.
    virtual UString* ClassName() const { return nullptr; }
};

inline void* IBaseInterface::GetInterface(const UString*) { return nullptr; }

}  // namespace VEK::Objects
