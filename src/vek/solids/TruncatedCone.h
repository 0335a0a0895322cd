#pragma once

#include <cmath>

#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

template <class T>
class Circle;
template <class T>
class Ray;
template <class T>
class Sphere;

/// The side of a right circular cone between two circles, either of which may be the larger or a
/// point. The parameter u runs around the axis and v along it; the ends are not drawn.
///
/// Negative radii and heights count as their absolute values. Without a direction, the whole
/// surface shrinks to its bottom centre.
template <class T>
class VEK_API TruncatedCone : public Surface<T> {
    VEK_IDENTITY(TruncatedCone, Surface<T>)

public:
    /// Of no size, along the y axis.
    TruncatedCone() = default;
    TruncatedCone(T topRadius, T bottomRadius, T height, const vec3<T>& heightDir,
                  const vec3<T>& bottomCenter);
    TruncatedCone(const TruncatedCone&) = default;
    TruncatedCone& operator=(const TruncatedCone&) = default;

    T TopRadius() const { return mTopRadius; }
    void TopRadius(T radius) { mTopRadius = std::abs(radius); }

    T BottomRadius() const { return mBottomRadius; }
    void BottomRadius(T radius) { mBottomRadius = std::abs(radius); }

    T Height() const { return mHeight; }
    void Height(T height) { mHeight = std::abs(height); }

    /// From the bottom toward the top, stored at unit length. Zero stays zero.
    const vec3<T>& HeightDir() const { return mHeightDir; }
    void HeightDir(const vec3<T>& direction) { mHeightDir = NormalizeVec3(direction); }

    const vec3<T>& BottomCenter() const { return mBottomCenter; }
    void BottomCenter(const vec3<T>& center) { mBottomCenter = center; }

    vec3<T> TopCenter() const { return mBottomCenter + mHeight * mHeightDir; }

    // The tests take the whole solid with flat ends. Touching counts as meeting and as inside.

    bool Intersect(const Sphere<T>& sphere) const;

    /// Distances along the ray to where it enters and leaves; `tmin` is negative from inside. After
    /// a miss they are as far as the clipping got.
    template <class U>
    bool Intersect(const Ray<U>& ray, T& tmin, T& tmax) const;

    /// Whether the cone lies in the sphere.
    bool Contained(const Sphere<T>& sphere) const;

    /// The boxes of the two whole circles, united by `SBox3::IncludeBox` with its margin.
    SBox3 BoundingBox() const override;

    /// Writes at least 2 rings, from the top down, of at least 3 vertices that run
    /// counter-clockwise about the axis over the interval of u. The interval of v plays no part.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    vec3<double> GeometryOffset() const override { return vec3<double>(mBottomCenter); }

    /// Adds the whole top and bottom circles, then `count` segments (at least 2) from top to
    /// bottom, spread over a full turn so that the last lies on the first.
    void GetSampleCurves(ListOfCurves<T>& curves, int count) const override;

    /// Between the points that the circles evaluate at u: on the bottom at v = 0, on the top at 1.
    /// For an `order` above 0, appends the clockwise tangent of the top circle, as long as its
    /// radius, and then the vector from the bottom centre to the top centre.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int order,
                             ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(const vec2<T>& uv) const override;

    /// Measures along the axis, from the apex of the complete cone toward the larger end, where
    /// the two ends and `point` lie. Equal radii other than 0 put the apex infinitely far away.
    void Transform(const vec3<T>& point, T& apexToSmallEnd, T& apexToLargeEnd, T& smallRadius,
                   T& largeRadius, T& axisToPoint, T& apexToPoint) const;

protected:
    ~TruncatedCone() override = default;

    /// The identity unless `shared` is a `Cone` or a `Cylinder`. It is scaled by the bottom radius
    /// and the height; the top radius plays no part.
    bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                            const APrimitiveContext* ctx) const override;

private:
    Circle<T> EndCircle(const vec3<T>& center, T radius) const;
    Circle<T> TopCircle() const;
    Circle<T> BottomCircle() const;

    T mTopRadius = 0;
    T mBottomRadius = 0;
    T mHeight = 0;
    vec3<T> mHeightDir{0, 1, 0};
    vec3<T> mBottomCenter;
};

VEK_EXTERN_PRECISIONS(TruncatedCone);

}  // namespace VEK::Objects
