#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A prototype that wants to be told when `ClassFactory::AddObject` registers it.
class VEK_API IOneTimeInitialize {
public:
    virtual ~IOneTimeInitialize() = default;

    virtual void Initialize() = 0;
};

}  // namespace VEK::Objects
