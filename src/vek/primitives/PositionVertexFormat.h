#pragma once

#include "vek/memory/HeapOperators.h"
#include "vek/primitives/IVertexFormat.h"

namespace VEK::Objects {

/// The format of a builder that takes positions and nothing else.
class VEK_API PositionVertexFormat : public IVertexFormat, public HeapOperators {
public:
    unsigned Channels(int) const override { return kPositionChannel; }
};

}  // namespace VEK::Objects
