#pragma once

#include <cmath>

#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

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
