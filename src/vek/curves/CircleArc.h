#pragma once

#include "vek/curves/Curve.h"
#include "vek/curves/EllipseArcImp.h"
#include "vek/math/IntersectionResult.h"

namespace VEK::Objects {

template <class T>
class Circle;
template <class T>
class Sphere;

namespace detail {
template <class T>
struct PlainArc;
}

/// A part of a circle, drawn counter-clockwise about its normal from the start angle to the end
/// angle, in radians. An end below the start counts as lifted by whole turns.
///
/// `StartPoint` and `EvaluatePosition` know nothing of those angles: they count from the angle 0.
template <class T>
class VEK_API CircleArc : public Curve<T> {
    VEK_IDENTITY(CircleArc, Curve<T>)

public:
    /// The quarter of the unit circle from +z to +y. The other constructors keep this circle when
    /// their arguments give none.
    CircleArc() = default;

    /// From `startPoint` through `angle`.
    CircleArc(const vec3<T>& center, const vec3<T>& startPoint, const vec3<T>& normal, T angle);

    /// `startPoint` gives only the direction of the angle 0.
    CircleArc(const vec3<T>& center, const vec3<T>& startPoint, const vec3<T>& normal, T radius,
              T startAngle, T endAngle);

    /// From `p1` through `p2` to `p3`.
    CircleArc(const vec3<T>& p1, const vec3<T>& p2, const vec3<T>& p3);

    /// Replaces the circle, with the angle 0 toward `startPoint`. The angles place only the
    /// `GeometryOffset`; those that are drawn stay. Nothing changes when the normal is zero, or
    /// `startPoint` is at the centre or out of the plane.
    void Init(const vec3<T>& center, const vec3<T>& startPoint, const vec3<T>& normal, T radius,
              T startAngle, T endAngle);

    const vec3<T>& Center() const { return mImp.Center(); }
    void Center(const vec3<T>& center) { mImp.Center(center); }

    /// A negative radius counts as its absolute value.
    T Radius() const { return mImp.MajorRadius(); }
    void Radius(T radius) { mImp.Radii(radius, radius); }

    /// `axis` runs from the centre to the angle 0, so it sets the radius too. Nothing changes when
    /// the normal is zero or not perpendicular to it.
    void Axes(const vec3<T>& normal, const vec3<T>& axis);

    vec3<T> Norm() const { return cross(mImp.MajorAxis(), mImp.MinorAxis()); }

    /// Both are stored as they come.
    T StartAngle() const { return mStartAngle; }
    void StartAngle(T angle) { mStartAngle = angle; }
    T EndAngle() const { return mEndAngle; }
    void EndAngle(T angle) { mEndAngle = angle; }

    /// The end angle. Setting it moves the start to 0.
    T Angle() const { return mEndAngle; }
    void Angle(T angle);

    /// Opening a filled arc leaves it filled.
    EArcType ArcType() const { return mImp.ArcType(); }
    void ArcType(EArcType type) { mImp.ArcType(type); }

    /// The point at the angle 0, whatever the start angle.
    vec3<T> StartPoint() const { return EvaluatePoint(0); }
    vec3<T> EndPoint() const { return mImp.PointAt(Range().End()); }
    vec3<T> EvaluatePoint(T angle) const { return mImp.PointAt(angle); }

    /// The point of the arc nearest to `point`. From the centre, that is where the arc starts.
    void ClosestPointTo(const vec3<T>& point, vec3<T>& closest) const;

    /// For a circle in the arc's plane: whether the arc lies outside it, crosses it or lies in it.
    /// The interval plays no part, and the arc's own circle counts as disjoint.
    EIntersectionResult Intersect(const Circle<T>& circle) const;

    /// The same for the circle in which the arc's plane cuts the sphere.
    EIntersectionResult Intersect(const Sphere<T>& sphere) const;

    /// Filling an open arc is reported and refused.
    void Fillable(bool fill) override;
    using Curve<T>::Fillable;

    /// Of the whole arc, whatever the interval, and of the centre too for a pie.
    SBox3 BoundingBox() const override;

    /// As `EllipseArcImp::SamplePoints`, over the interval's part of the arc.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// The point at the start angle that construction or `Init` was given.
    vec3<double> GeometryOffset() const override { return mImp.GeometryOffset(); }

    /// The parameter 1 is a full turn. Empties `derivatives`; for an `order` above 0 it receives
    /// the clockwise tangent and then the vector to the centre, both as long as the radius.
    vec3<T> EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(T t) const override;

private:
    static constexpr T kQuarterTurn = static_cast<T>(kTurn / 4);

    detail::AngleRange Range() const { return {mStartAngle, mEndAngle}; }

    detail::PlainArc<T> ToPlain() const;

    /// The angle at which `direction` lies, seen along the normal: at most half a turn either way.
    double AngleOf(const vec3<T>& direction) const;

    void Orient(const vec3<T>& normal, const vec3<T>& axis);

    EllipseArcImp<T> mImp{{}, {0, 0, 1}, {0, 1, 0}, 1, 1, 0, kQuarterTurn, kOpenArc};
    T mStartAngle = 0;
    T mEndAngle = kQuarterTurn;
};

VEK_EXTERN_PRECISIONS(CircleArc);

}  // namespace VEK::Objects
