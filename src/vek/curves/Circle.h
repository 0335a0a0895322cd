#pragma once

#include <cmath>

#include "vek/curves/Curve.h"
#include "vek/math/ADevMatrix.h"
#include "vek/math/IntersectionResult.h"

namespace VEK::Objects {

template <class T>
class Sphere;

/// A circle in space. The parameter 1 is a full turn, counter-clockwise about the normal.
///
/// It is drawn in `Frame::OfNormal` but evaluated in the frame of `ComputeRotationMatrix`, so one
/// parameter names different points in the two unless the normal is +z.
template <class T>
class VEK_API Circle : public Curve<T> {
    VEK_IDENTITY(Circle, Curve<T>)

public:
    /// Of radius 0.5 about the x axis.
    Circle();

    /// With a normal that `Norm` would ignore, only the centre is taken and the circle has no name.
    Circle(const vec3<T>& center, T radius, const vec3<T>& normal);

    /// Through three points, which run counter-clockwise about the normal. Points in a line give
    /// the default circle without a name.
    Circle(const vec3<T>& p1, const vec3<T>& p2, const vec3<T>& p3);

    /// A negative radius counts as its absolute value.
    void Radius(T radius) { mRadius = std::abs(radius); }
    T Radius() const { return mRadius; }

    void Center(const vec3<T>& center) { mCenter = center; }
    const vec3<T>& Center() const { return mCenter; }

    /// Stores `normal` at unit length. One with no component above `kTolerance` is ignored.
    void Norm(const vec3<T>& normal);
    const vec3<T>& Norm() const { return mNormal; }

    /// The smallest rotation that turns z onto the unit vector `normal`; the identity for a normal
    /// near z, up or down.
    static void ComputeRotationMatrix(const vec3<T>& normal, ADevMatrix& matrix);

    /// The point one radius from the centre toward `point`. It lies on the circle when `point` is
    /// in the circle's plane, and otherwise only on the sphere around it.
    void ClosestPointTo(const vec3<T>& point, vec3<T>& closest) const;

    /// Compares the two as if they lay in one plane. Touching from inside is containment, and of
    /// two equal circles this one contains the other.
    EIntersectionResult Intersect(const Circle& other) const;

    /// Compares this circle with the one in which its plane cuts the sphere.
    EIntersectionResult Intersect(const Sphere<T>& sphere) const;

    /// Of the whole circle, whatever the interval.
    SBox3 BoundingBox() const override;

    /// Whole turns close exactly. A radius below `kTolerance` gives the centre for every sample and
    /// leaves `ib` alone. False for a count below 1.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    vec3<double> GeometryOffset() const override { return vec3<double>(mCenter); }

    /// Empties `derivatives`; for an `order` above 0 it receives the clockwise tangent and then the
    /// vector to the centre, both as long as the radius.
    vec3<T> EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(T t) const override;

protected:
    bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                            const APrimitiveContext* ctx) const override;

private:
    T mRadius = 0.5;
    vec3<T> mCenter;
    vec3<T> mNormal{1, 0, 0};
};

VEK_EXTERN_PRECISIONS(Circle);

}  // namespace VEK::Objects
