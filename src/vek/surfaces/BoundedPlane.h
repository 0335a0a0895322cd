#pragma once

#include <array>
#include <cmath>
#include <type_traits>

#include "vek/math/Constants.h"
#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

template <class T>
class Circle;
template <class T>
class Sphere;

namespace detail {
template <class T>
struct PlainPatch;
}

/// The parallelogram origin + u * uAxis + v * vAxis. The axes are whole edges, and need be neither
/// of unit length nor perpendicular.
///
/// The normal is kept at unit length, or zero. Whenever uAxis x vAxis would point against it, the
/// two axes change places.
template <class T>
class VEK_API BoundedPlane : public Surface<T> {
    VEK_IDENTITY(BoundedPlane, Surface<T>)

public:
    /// The unit square in the plane z = 0. Every new plane has 4 x 4 samples.
    BoundedPlane() : BoundedPlane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}) {}
    /// A zero normal stands for that of the axes.
    BoundedPlane(const vec3<T>& origin, const vec3<T>& uAxis, const vec3<T>& vAxis,
                 const vec3<T>& normal);
    BoundedPlane(const BoundedPlane&) = default;
    /// Copies the four vectors and the counts. The target keeps its intervals, name and sharing.
    BoundedPlane& operator=(const BoundedPlane& other);
    ~BoundedPlane() override = default;

    const vec3<T>& Origin() const { return mOrigin; }
    void Origin(const vec3<T>& origin) { mOrigin = origin; }

    const vec3<T>& UAxis() const { return mUAxis; }
    void UAxis(const vec3<T>& axis) { Axes(axis, mVAxis); }
    const vec3<T>& VAxis() const { return mVAxis; }
    void VAxis(const vec3<T>& axis) { Axes(mUAxis, axis); }
    void Axes(const vec3<T>& uAxis, const vec3<T>& vAxis);

    const vec3<T>& Normal() const { return mNormal; }
    void Normal(const vec3<T>& normal);

    /// The sampling counts along u and along v. Setting 0, or a count beyond `INT_MAX`, changes
    /// nothing.
    unsigned LatitudeNumber() const { return this->SamplingCountU(); }
    void LatitudeNumber(unsigned count);
    unsigned LongitudeNumber() const { return this->SamplingCountV(); }
    void LongitudeNumber(unsigned count);

    // The tests take the part that the intervals select. Touching counts as meeting and as inside.

    /// Against the solid cylinder about the z axis, centred at the origin. A plane that only
    /// touches its bottom misses it.
    bool Intersect(T halfHeight, T radius) const;
    bool Intersect(const SBox3& box) const;
    bool Intersect(const Sphere<T>& sphere) const;

    /// Whether the plane comes within the circle's radius of its centre. The circle is meant to lie
    /// in the plane: a centre straight above the face meets it at any height.
    bool Intersect(const Circle<T>& circle) const;

    bool ContainedIn(T halfHeight, T radius) const;
    /// The corners are rounded to float first.
    bool ContainedIn(const SBox3& box) const;
    bool ContainedIn(const Sphere<T>& sphere) const;

    bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                            const APrimitiveContext* ctx) const override;

    unsigned SupportedChannels() const override {
        return kPositionChannel | kNormalChannel | kTexCoordChannel;
    }

    /// Around the part that the intervals select.
    SBox3 BoundingBox() const override;

    /// Columns run up u and rows down v, and the texture coordinates run from 0 to 1 with them.
    /// The counts have no minimum.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// Only a rectangle is.
    bool IsSharable() override;

    vec3<double> GeometryOffset() const override { return vec3<double>(mOrigin); }

    /// Appends the grid lines of the stored counts, first those along u, across the whole
    /// parallelogram whatever the intervals. `count` is not used.
    void GetSampleCurves(ListOfCurves<T>& curves, int count) const override;

    /// Replaces `derivatives` by the two axes from order 1, and their cross product from order 2.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int order,
                             ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(const vec2<T>& uv) const override;

protected:
    /// Brings the normal to unit length, and swaps axes that turn against it.
    void NormalizeAxes();

    /// The first corner and the two edges of the part that the intervals select. Always true.
    bool ComputeRealCorners(vec3<T>& corner, vec3<T>& uEdge, vec3<T>& vEdge) const;

    /// The corners of that part by rising coordinate `axis`; the first and the last are opposite.
    void Reorder(int axis, vec3<T> (&corners)[4]) const;

private:
    /// The corners of the selected part in precision `U`, at (lower u, lower v), (upper u, lower
    /// v), (lower u, upper v) and (upper u, upper v), for a plane that starts at `origin`.
    template <class U>
    std::array<vec3<U>, 4> Corners(const vec3<U>& origin) const;

    detail::PlainPatch<T> SelectedPart() const;

    vec3<T> mOrigin;
    vec3<T> mUAxis;
    vec3<T> mVAxis;
    vec3<T> mNormal;
};

VEK_EXTERN_PRECISIONS(BoundedPlane);

/// Where the whole line through `p0` and `p1` has the height `z`; `p0` when the line is level.
template <class T>
void IntersectSegmentWithZPlane(const vec3<T>& p0, const vec3<T>& p1, std::type_identity_t<T> z,
                                vec3<T>& out) {
    const T drop = p0.z - p1.z;
    const T fraction = (p0.z - z) / drop;
    out = std::abs(drop) < kTolerance || !std::isfinite(fraction) ? p0 : lerp(p0, p1, fraction);
}

}  // namespace VEK::Objects
