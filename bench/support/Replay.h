#pragma once

#include "support/RecordedMesh.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/IVertexBufferBuilder.h"

namespace VEK::Bench {

/// The floor for tessellation: hands a finished mesh to the builders through the calls that a shape
/// makes. It has a source file to itself so that, like a shape, it cannot see into the builders.
void Replay(const Objects::Testing::RecordedMesh& mesh, Objects::IVertexBufferBuilder& vb,
            Objects::IIndexBufferBuilder& ib);

}  // namespace VEK::Bench
