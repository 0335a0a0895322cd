#pragma once

#include "vek/platform/Export.h"
#include "vek/primitives/PrimitiveTypes.h"

namespace VEK::Objects {

/// Tells a primitive which channels a vertex builder accepts.
class VEK_API IVertexFormat {
protected:
    virtual ~IVertexFormat() = default;

public:
    IVertexFormat() = default;
    IVertexFormat(const IVertexFormat&) = default;
    IVertexFormat& operator=(const IVertexFormat&) = default;

    /// A mask of `EVertexFormat` bits. The library only asks for stream 0.
    virtual unsigned Channels(int stream) const = 0;
};

}  // namespace VEK::Objects
