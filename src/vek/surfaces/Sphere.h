#pragma once

#include <cmath>

#include "vek/math/IntersectionResult.h"
#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

template <class T>
class Ray;
template <class T>
class XPlane;

/// A sphere, drawn as a grid of longitudes (u, a full turn about z) and latitudes (v, from the +z
/// pole to the -z pole).
template <class T>
class VEK_API Sphere : public Surface<T> {
    VEK_IDENTITY(Sphere, Surface<T>)

public:
    /// The unit sphere.
    Sphere() : Sphere({}, 1) {}
    /// A negative radius counts as its absolute value, here and in the setter.
    Sphere(const vec3<T>& center, T radius);
    Sphere(const Sphere&) = default;
    Sphere& operator=(const Sphere&) = default;
    ~Sphere() override = default;

    T Radius() const { return mRadius; }
    void Radius(T radius) { mRadius = std::abs(radius); }

    vec3<T> Center() const { return mCenter; }
    void Center(const vec3<T>& center) { mCenter = center; }

    // The tests take the whole solid sphere, and boxes in single precision. Touching counts as
    // meeting and as inside, unless a test says otherwise.

    /// Against the solid cylinder about the z axis, centred at the origin.
    bool Intersect(T halfHeight, T radius) const;
    bool Intersect(const SBox3& box) const;
    bool Intersect(const XPlane<T>& plane) const;

    /// Distances along the ray to where its line enters and leaves, written even for a sphere
    /// behind the ray. A tangent ray misses and writes nothing.
    bool Intersect(const Ray<T>& ray, T& tNear, T& tFar) const;

    /// Touching from inside is containment, and of two equal spheres the other contains this one.
    EIntersectionResult Intersect(const Sphere& other) const;

    bool ContainedIn(T halfHeight, T radius) const;
    bool ContainedIn(const SBox3& box) const;

    /// Whether the box lies strictly inside the sphere.
    bool Contain(const SBox3& box) const;

    bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                            const APrimitiveContext* ctx) const override;

    /// Around the whole sphere, whatever the intervals.
    SBox3 BoundingBox() const override;

    /// At least 3 x 3 vertices. Over a full turn, the last column repeats the first exactly.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    vec3<double> GeometryOffset() const override { return vec3<double>(mCenter); }

    /// Replaces `curves` by `count` circles of latitude at evenly spaced heights, followed by as
    /// many circles through the poles. A count below 1 gives one of the latter alone.
    void GetSampleCurves(ListOfCurves<T>& curves, int count) const override;

    /// Empties `derivatives`.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int order,
                             ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(const vec2<T>& uv) const override;

private:
    T mRadius;
    vec3<T> mCenter;
};

VEK_EXTERN_PRECISIONS(Sphere);

}  // namespace VEK::Objects
