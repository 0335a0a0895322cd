#pragma once

#include "vek/curves/Circle.h"
#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

/// The flat region inside a circle, drawn as concentric rings: u runs around the rim and v from the
/// centre out to it. Constructors and setters treat their arguments as those of `Circle` do.
template <class T>
class VEK_API Disk : public Surface<T> {
    VEK_IDENTITY(Disk, Surface<T>)

public:
    Disk();
    /// Takes the shape of `rim`, and not its count, interval or fill flag.
    Disk(const Circle<T>& rim) : Disk(rim.Center(), rim.Radius(), rim.Norm()) {}
    /// With its rim through the three points.
    Disk(const vec3<T>& p1, const vec3<T>& p2, const vec3<T>& p3);
    Disk(const vec3<T>& center, T radius, const vec3<T>& normal);
    Disk(const Disk&) = default;
    Disk& operator=(const Disk&) = default;
    ~Disk() override = default;

    T Radius() const { return mRim.Radius(); }
    void Radius(T radius) { mRim.Radius(radius); }

    const vec3<T>& Center() const { return mRim.Center(); }
    void Center(const vec3<T>& center) { mRim.Center(center); }

    const vec3<T>& Norm() const { return mRim.Norm(); }
    void Norm(const vec3<T>& normal) { mRim.Norm(normal); }

    bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                            const APrimitiveContext* ctx) const override;

    /// Around the whole disk, whatever the intervals.
    SBox3 BoundingBox() const override { return mRim.BoundingBox(); }

    /// At least 2 rings of at least 3 vertices, at the angles at which the rim is sampled. Interval
    /// u is held within one turn.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    vec3<double> GeometryOffset() const override { return vec3<double>(Center()); }

    /// Replaces `curves` by the rim. `count` is not used.
    void GetSampleCurves(ListOfCurves<T>& curves, int count) const override;

    /// On the way from the centre to where the rim evaluates u. From order 1, appends the tangent
    /// and the radius at that point of the rim to what `derivatives` holds.
    vec3<T> EvaluatePosition(const vec2<T>& uv, int order,
                             ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(const vec2<T>& uv) const override;

private:
    Circle<T> mRim;
};

VEK_EXTERN_PRECISIONS(Disk);

}  // namespace VEK::Objects
