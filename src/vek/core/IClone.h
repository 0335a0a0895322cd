#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class UString;

/// An object that can copy itself, and so serve as a prototype in the class factory.
class VEK_API IClone {
public:
    virtual ~IClone() = default;

    /// A new object of the same class with the same value. The caller owns it.
    virtual IClone* Clone() const = 0;

    /// The name under which the class factory knows this object's class, or null. Starts the
    /// library when there is no factory.
    UString* FactoryName() const;
};

}  // namespace VEK::Objects
