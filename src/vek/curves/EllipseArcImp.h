#pragma once

#include <cmath>

#include "vek/containers/ListOfInts.h"
#include "vek/curves/AngleRange.h"
#include "vek/math/SBox3.h"
#include "vek/math/Vector.h"
#include "vek/memory/HeapOperators.h"
#include "vek/platform/Export.h"
#include "vek/primitives/AngleTable.h"

namespace VEK::Objects {

class APrimitiveContext;
class IIndexBufferBuilder;
class IVertexBufferBuilder;

template <class T>
class CircleArc;

namespace detail {
template <class T, class Imp>
class EllipticCurve;
}

/// How an arc's outline is closed.
enum EArcType : int {
    kOpenArc = 0,
    kPieArc = 1,   ///< from the centre, along the arc and back to the centre
    kChordArc = 2  ///< along the arc and straight back to its start
};

/// An elliptic arc as a plain value: the geometry inside `Ellipse`, `EllipseArc` and `CircleArc`.
///
/// Angles are radians from the major axis toward the minor axis. The names only say which radius
/// goes with which axis; either may be the larger.
template <class T>
class VEK_API EllipseArcImp : public HeapOperators {
public:
    /// Open, and zero in every measure.
    EllipseArcImp() = default;

    /// Makes the axes unit vectors and the radii positive. Angles that differ lose their whole
    /// turns, and the end is then lifted above the start. If the axes are not perpendicular, every
    /// value is kept as it comes.
    EllipseArcImp(const vec3<T>& center, const vec3<T>& majorAxis, const vec3<T>& minorAxis,
                  T majorRadius, T minorRadius, T startAngle, T endAngle, EArcType type);

    EllipseArcImp(const EllipseArcImp&) = default;
    EllipseArcImp& operator=(const EllipseArcImp&) = default;
    virtual ~EllipseArcImp() = default;

    const vec3<T>& Center() const { return mCenter; }
    void Center(const vec3<T>& center) { mCenter = center; }

    /// A single axis is stored as it comes.
    const vec3<T>& MajorAxis() const { return mMajorAxis; }
    void MajorAxis(const vec3<T>& axis) { mMajorAxis = axis; }
    const vec3<T>& MinorAxis() const { return mMinorAxis; }
    void MinorAxis(const vec3<T>& axis) { mMinorAxis = axis; }

    /// Stores both at unit length, or neither when they are not perpendicular.
    void Axes(const vec3<T>& majorAxis, const vec3<T>& minorAxis);

    /// A negative radius counts as its absolute value.
    T MajorRadius() const { return mMajorRadius; }
    void MajorRadius(T radius) { mMajorRadius = std::abs(radius); }
    T MinorRadius() const { return mMinorRadius; }
    void MinorRadius(T radius) { mMinorRadius = std::abs(radius); }
    void Radii(T majorRadius, T minorRadius);

    /// Setting the start leaves the end alone, even below it.
    T StartAngle() const { return mStartAngle; }
    void StartAngle(T angle) { mStartAngle = angle; }

    /// An end below the start is lifted by whole turns.
    T EndAngle() const { return mEndAngle; }
    void EndAngle(T angle) { mEndAngle = detail::LiftedAbove(mStartAngle, angle); }
    void Angles(T startAngle, T endAngle);

    EArcType ArcType() const { return mArcType; }
    void ArcType(EArcType type) { mArcType = type; }

    vec3<T> StartPoint() const { return PointAt(mStartAngle); }
    vec3<T> EndPoint() const { return PointAt(mEndAngle); }

    /// The tightest box around the arc, and around the centre too for a pie.
    SBox3 BoundingBox() const;

    /// Writes a line strip: as many points of the arc as the first count says, and what the arc
    /// type adds. `closed` makes the last point of an open arc a copy of its first. False for a
    /// count below 2. An invalid arc type is reported and gives a strip without points.
    virtual bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                              const ListOfInts& counts, const APrimitiveContext* ctx,
                              bool closed) const;

    /// The start point.
    virtual vec3<double> GeometryOffset() const { return vec3<double>(StartPoint()); }

    /// The context's offset where it overrides, else `GeometryOffset()`.
    virtual vec3<double> ActiveGeometryOffset(const APrimitiveContext* ctx) const;

protected:
    /// Whether the arc passes the angle at which `point` lies.
    virtual bool IsWithinBounds(const vec3<T>& point) const;

private:
    friend class CircleArc<T>;
    template <class, class>
    friend class detail::EllipticCurve;

    detail::AngleRange Range() const { return {mStartAngle, mEndAngle}; }

    /// From the centre to the ellipse: at the angle 0, a quarter turn on, and at any angle.
    vec3<T> SemiMajor() const;
    vec3<T> SemiMinor() const;
    vec3<T> Radial(const Angle<T>& angle) const;

    vec3<T> PointAt(double angle) const;

    /// `SamplePoints` over any angles and relative to any offset.
    bool SampleRange(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                     const vec3<double>& offset, const detail::AngleRange& range,
                     bool closed = false) const;

    vec3<T> mCenter;
    vec3<T> mMajorAxis;
    vec3<T> mMinorAxis;
    T mMinorRadius = 0;
    T mMajorRadius = 0;
    T mStartAngle = 0;
    T mEndAngle = 0;
    EArcType mArcType = kOpenArc;
};

/// The same for a whole ellipse: every angle lies on it.
template <class T>
class VEK_API EllipseImp : public EllipseArcImp<T> {
public:
    EllipseImp(const vec3<T>& center, const vec3<T>& majorAxis, const vec3<T>& minorAxis,
               T majorRadius, T minorRadius)
        : EllipseArcImp<T>(center, majorAxis, minorAxis, majorRadius, minorRadius, 0,
                           static_cast<T>(kTurn), kOpenArc) {}

protected:
    bool IsWithinBounds(const vec3<T>&) const override { return true; }
};

VEK_EXTERN_PRECISIONS(EllipseArcImp);
VEK_EXTERN_PRECISIONS(EllipseImp);

}  // namespace VEK::Objects
