/*
 * Acts as a stateless iterator that is at its end from the start; `Delete` frees it, so create it
 * with `new`.
 */
#pragma once

#include "vek/memory/HeapOperators.h"
#include "vek/traversal/IWorldIterator.h"

namespace VEK::Objects {

/// Yields nothing.
class VEK_API EmptyIterator : public IWorldIterator, public HeapOperators {
public:
    void MoveFirst(vec3<float>) override {}
    ISpatialNode* MoveNext() override { return nullptr; }
    void Delete() override { delete this; }
};

}  // namespace VEK::Objects
