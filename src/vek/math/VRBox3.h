#pragma once

#include "vek/math/BoxShape.h"
#include "vek/math/PackedBounds.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A packed box that recomputes the radius of its bounding sphere at every change, so that culling
/// only reads. Most of its operations are those of BoxShape.h.
class VEK_API VRBox3 : public detail::BoxShape<VRBox3, detail::PackedBounds> {
public:
    /// The empty box, with radius 0.
    VRBox3() = default;
    VRBox3(double minX, double minY, double minZ, double maxX, double maxY, double maxZ) {
        Resize({minX, minY, minZ}, {maxX, maxY, maxZ});
    }

    /// Takes the bounds and recomputes the radius, where assignment copies it.
    void Set(const VRBox3& other) { Resize(other.Min(), other.Max()); }

    /// Makes the box empty. Its radius is -1 until the next change.
    void Clear() {
        Store(Infinity(), -Infinity());
        mRadius = PackedPair{-1, -1};
    }

    /// Half the diagonal.
    double Radius() const { return mRadius[0]; }

    /// The radius in both lanes.
    PackedPair RadiusVec() const { return mRadius; }

    /// -1 when the bounding sphere is on the positive side, 0 when it is on the negative side or
    /// the box is empty, 1 when the plane cuts it. The plane's normal must be a unit vector.
    template <class T>
    int ComparePlaneSphere(const vec4<T>& plane) const {
        return ComparePlaneWithSphere(plane, Radius());
    }

private:
    friend BoxShape;
    void OnResize() { UpdateRadius(); }

    void UpdateRadius() {
        const double radius = length(RadiusVector());
        mRadius = PackedPair{radius, radius};
    }

    PackedPair mRadius = {0, 0};
};

}  // namespace VEK::Objects
