#pragma once

#include "vek/core/IClone.h"
#include "vek/core/IUniqueName.h"

namespace VEK::Objects {

/// A prototype that names itself and its family; see `ClassFactory::AddObject`.
class VEK_API IPlugInObject : public AUniqueName, public IClone {
public:
    /// The interned name of the family, which becomes the object's category in the factory.
    virtual UString* SuperClass() const = 0;
};

}  // namespace VEK::Objects
