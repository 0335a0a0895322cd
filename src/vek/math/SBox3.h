#pragma once

#include "vek/math/Box3.h"
#include "vek/math/BoxQueries.h"
#include "vek/math/PlainBounds.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// The axis-aligned bounding box, always in double, with the cached radius of its bounding sphere
/// and a tag for its owner. Most of its operations are those of BoxShape.h and BoxQueries.h.
///
/// Including `float` points also rounds the bounds that the box already has to float.
class VEK_API SBox3 : public detail::BoxQueries<SBox3, detail::PlainBounds> {
public:
    /// The empty box.
    SBox3() = default;

    /// The bounds are taken as they come; see `Normalize`.
    SBox3(const vec3<double>& min, const vec3<double>& max) : BoxQueries(min, max) {}
    SBox3(double minX, double minY, double minZ, double maxX, double maxY, double maxZ)
        : SBox3({minX, minY, minZ}, {maxX, maxY, maxZ}) {}
    SBox3(const Box3& box) : SBox3(box.minX, box.minY, box.minZ, box.maxX, box.maxY, box.maxZ) {}

    /// A copy starts without a tag, assignment takes the other's, and `Set` keeps this box's own.
    SBox3(const SBox3& other) : BoxQueries(other), mRadius(other.mRadius) {}
    SBox3& operator=(const SBox3&) = default;
    void Set(const SBox3& other);

    /// Makes the box empty and keeps the tag.
    void Clear() { Resize(mInfinity, -mInfinity); }

    void* Tag() const { return mTag; }
    void Tag(void* tag) { mTag = tag; }

    /// Half the diagonal. It is cached, so threads that share a box must not call this at once.
    double Radius() const {
        if (!IsValidSphere()) ValidateSphere();
        return mRadius;
    }

    /// As `ComparePlane`, for the bounding sphere. The plane's normal must be a unit vector.
    template <class T>
    int ComparePlaneSphere(const vec4<T>& plane) const {
        return ComparePlaneWithSphere(plane, Radius());
    }

    /// A bad index is reported and leaves `out` alone.
    template <class T>
    void Corner(int i, vec3<T>& out) const {
        if (detail::CheckBoxCorner(i)) out = vec3<T>(CornerAt(i));
    }

    Box3 ToBox3() const;

    /// Shrinks to what the boxes share. When they do not intersect it becomes empty: false.
    bool IntersectBox(const SBox3& other);

    /// Swaps the bounds of every inverted axis.
    void Normalize() { SortBounds(); }

protected:
    void InValidateSphere() { mRadius = kStale; }
    bool IsValidSphere() const { return mRadius >= 0; }
    void ValidateSphere() const { mRadius = length(RadiusVector()); }

private:
    friend BoxShape;
    void OnResize() { InValidateSphere(); }

    static constexpr double kStale = -1;

    mutable double mRadius = kStale;
    void* mTag = nullptr;
};

}  // namespace VEK::Objects
