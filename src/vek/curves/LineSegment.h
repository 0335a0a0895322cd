#pragma once

#include <array>

#include "vek/curves/Curve.h"
#include "vek/curves/Ray.h"

namespace VEK::Objects {

/// The straight piece from `P0`, at the parameter 0, to `P1`, at 1.
template <class T>
struct VEK_API LineSegment : Curve<T> {
    VEK_IDENTITY(LineSegment, Curve<T>)

public:
    vec3<T> P0;
    vec3<T> P1{1, 0, 0};

    LineSegment() = default;
    LineSegment(const vec3<T>& p0, const vec3<T>& p1) : P0(p0), P1(p1) {}

    /// `t` is the segment's parameter, not a length.
    vec3<T> PointAtDistance(T t) const { return lerp(P0, P1, t); }

    /// The parameter of the foot of `point`; true when it lies in [0, 1]. It is 0 on a segment
    /// whose ends coincide.
    bool ClosestPointTo(const vec3<T>& point, T& t) const;

    /// Where the two whole lines come closest: `s` as a fraction of the part that the interval
    /// selects, `t` along the ray. True when the points lie on the ray and strictly inside that
    /// part.
    bool ClosestPointTo(const Ray<T>& ray, T& s, T& t) const;

    /// Of the part that the interval selects.
    SBox3 BoundingBox() const override;

    /// Writes the two ends of that part, whatever the counts, and leaves `ib` alone.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// Chosen by passing the counts as a temporary: writes the same two points with no offset taken
    /// off, and sets the type of `ib` to a line strip.
    virtual bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                              ListOfInts&& counts, const APrimitiveContext* ctx) const;

    vec3<double> GeometryOffset() const override { return vec3<double>(P0); }

    /// Empties `derivatives`, which for an `order` above 0 receives `P1 - P0`.
    vec3<T> EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(T t) const override { return PointAtDistance(t); }

private:
    std::array<vec3<T>, 2> DrawnEnds() const;
    bool WriteEnds(IVertexBufferBuilder* vb, const vec3<double>& offset) const;
};

extern template struct LineSegment<float>;
extern template struct LineSegment<double>;

}  // namespace VEK::Objects
