#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// An object that can give up its resource before it is destroyed.
class VEK_API IDisposeResource {
public:
    virtual ~IDisposeResource() = default;

    virtual void Dispose() = 0;
};

}  // namespace VEK::Objects
