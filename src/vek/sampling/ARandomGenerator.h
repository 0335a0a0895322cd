#pragma once

#include "vek/memory/HeapOperators.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A source of random numbers whose sequence is fixed by its seeds.
class VEK_API ARandomGenerator : public HeapOperators {
public:
    virtual ~ARandomGenerator() = default;

    virtual void SetSeeds(int count, const unsigned* seeds) = 0;

    /// Writes at most `count` seeds, none to null, and answers how many the generator has.
    virtual int GetSeeds(int count, unsigned* seeds) const = 0;

    virtual unsigned RandomInt() = 0;

    /// In [0, 1).
    virtual double Random() = 0;

    /// The generator for a copy of the sampler that owns this one; null when memory runs out.
    /// Unless overridden it is a `RandomGeneratorDMC16` with this generator's present seeds.
    virtual ARandomGenerator* Duplicate() const;
};

}  // namespace VEK::Objects
