#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/NetObjectCount.h"
#include "vek/solids/Cone.h"
#include "vek/solids/Cylinder.h"

namespace VEK::Objects {

/// A solid arrow: a cone, the head, on top of a cylinder, the shaft. Every request goes to the head
/// and then to the shaft; a part for which there was no memory is skipped. Copies share the parts.
template <class T>
class VEK_API ArrowHead3D : public ARefCounted, public NetObjectCountImpl<ArrowHead3D<T>> {
    VEK_IDENTITY(ArrowHead3D, ARefCounted)
    VEK_LIVE_COUNT()

public:
    /// From the origin along x: a shaft of radius 0.2 and a head of radius 0.4, each 1 long.
    ArrowHead3D();

    /// The length of `direction` plays no part, nor do the signs of the four sizes.
    ArrowHead3D(const vec3<T>& origin, const vec3<T>& direction, T shaftLength, T headLength,
                T shaftRadius, T headRadius);
    ArrowHead3D(const ArrowHead3D&) = default;
    ArrowHead3D& operator=(const ArrowHead3D&) = default;

    /// The parts' boxes, united by `SBox3::IncludeBox` with its margin.
    SBox3 BoundingBox() const;

    /// Adds, for each part, its two circles and `count` segments (at least 2) between them.
    virtual void GetSampleCurves(ListOfCurves<T>& curves, int count) const;

    /// Appends a grid of triangles for each part, relative to `offset`: `countU` vertices around
    /// (at least 3) by `countV` along (at least 2). It stops at the first index that `ib` refuses,
    /// and after a part whose vertices `vb` did not all keep, which gets no index.
    virtual void GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                 int countV, const vec3<double>& offset, bool leftHanded) const;

protected:
    ~ArrowHead3D() override = default;

private:
    AutoPtr<Cone<T>> mHead;
    AutoPtr<Cylinder<T>> mShaft;
};

VEK_EXTERN_PRECISIONS(ArrowHead3D);

}  // namespace VEK::Objects
