#pragma once

#include "vek/core/AAttachable.h"
#include "vek/core/IPlugInObject.h"
#include "vek/memory/HeapOperators.h"
#include "vek/platform/Export.h"
#include "vek/sampling/ARandomGenerator.h"

namespace VEK::Objects {

/// Hands out a fixed sequence of points on the unit interval or in the unit square.
///
///     sampler.TotalSampleCount(64);
///     sampler.Reset();
///     for (float point[2]; sampler.NextSample(point);) Use(point);
class VEK_API ISampleGenerator : public IPlugInObject, public AAttachable, public HeapOperators {
public:
    /// The family of all samplers in the class factory. Null unless the host names one.
    static UString* superClass;

    UString* SuperClass() const override { return superClass; }

    virtual void Delete() = 0;

    /// The sampler owns `generator` from now on, and seeds it at the next `Reset`. The one that it
    /// held before is not deleted: it passes to the caller.
    virtual void RandomGenerator(ARandomGenerator* generator) = 0;
    virtual ARandomGenerator* RandomGenerator() const = 0;

    /// The number of coordinates of a point.
    virtual int Dimension() const = 0;

    /// Seeds the generator, and keeps up to four seeds for `Reset`. No seeds (a count of 0 or
    /// less, or null) make the kept seeds zeros and their count 0: `Reset` then starts a
    /// quasi-random sampler from index 1 again and hands the generator no seeds.
    virtual void SetSeeds(int count, const unsigned* seeds) = 0;

    /// Answers how many seeds the generator has (0 without one), and writes as many of the kept
    /// seeds, at most `count`.
    virtual int GetSeeds(int count, unsigned* seeds) const = 0;

    /// Starts the same sequence again.
    virtual void Reset() = 0;

    /// The number of points wanted. Call `Reset` after changing it.
    virtual void TotalSampleCount(int count) = 0;
    virtual int TotalSampleCount() const = 0;

    /// Writes `Dimension()` coordinates. False, with nothing written, at the end of the sequence.
    virtual bool NextSample(float* out) = 0;
};

}  // namespace VEK::Objects
