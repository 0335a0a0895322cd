#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/core/IBaseInterface.h"
#include "vek/core/Identity.h"

namespace VEK::Objects {

/// An identity for a host's own geometry classes. The library has none and asks for none.
class VEK_API IGeometry : public ARefCounted {
    VEK_IDENTITY(IGeometry, ARefCounted)
};

/// The same for geometry that a host keeps in buffers. It counts no references.
class VEK_API IBufferedGeom : public IBaseInterface {
    VEK_IDENTITY(IBufferedGeom, IBaseInterface)
};

}  // namespace VEK::Objects
