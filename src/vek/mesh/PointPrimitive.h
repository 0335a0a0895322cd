#pragma once

#include "vek/primitives/APrimitive.h"

namespace VEK::Objects::detail {

/// What a point and an array of points have in common: they write no geometry, and the host draws
/// them from their positions.
template <class T>
class VEK_API PointPrimitive : public APrimitive {
public:
    unsigned SupportedChannels() const override { return kPositionChannel; }
    PrecisionType GetPrecision() const override { return PrecisionTrait<T>::Type(); }

    bool SamplePoints(IVertexBufferBuilder*, IIndexBufferBuilder*, const ListOfInts&,
                      const APrimitiveContext*) const override {
        return false;
    }

    EPrimitiveType PrimitiveType(const APrimitiveContext*) const override { return kPoints; }

    /// Leaves the list alone.
    bool ActiveSamplingCount(ListOfInts&, const APrimitiveContext*) const override { return true; }
};

}  // namespace VEK::Objects::detail
