/*
 * Keeps a circular arc as an `EllipseArcImp` with equal radii, plus a start and end angle of its
 * own. The arc's own angles decide what is drawn, bounded and searched, while those given to
 * `mImp` place the geometry offset; construction from arguments has to set both pairs. All angles
 * are counted in the frame that `Orient` builds, with the major axis at 0 and the minor axis a
 * quarter turn on.
 */
#include "vek/curves/CircleArc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vek/core/ObjModel.h"
#include "vek/curves/detail/CircleGeometry.h"
#include "vek/math/Tolerance.h"

namespace VEK::Objects {
namespace {

/// The length of `axis`, or the largest `T` where that would overflow.
template <class T>
T RadiusOf(const vec3<T>& axis) {
    constexpr double kLargest = std::numeric_limits<T>::max();
    // Two `float` components of 3e38 have a length near 4.2e38, more than a `float` holds, so the
    // limit must be applied before the cast.
    return static_cast<T>(std::min(length(vec3<double>(axis)), kLargest));
}

/// From the direction `a` to `b`, counter-clockwise about the unit vector `axis`: under one turn.
template <class T>
T SignedAngleAboutAxis(const vec3<T>& a, const vec3<T>& b, const vec3<T>& axis) {
    const vec3<double> from(a), to(b);
    // Sine and cosine carry the same factor, the product of both lengths, so neither vector needs
    // unit length.
    const double angle = std::atan2(dot(cross(from, to), axis), dot(from, to));
    // A quarter turn clockwise comes out as -π/2 and is returned as 3π/2.
    return static_cast<T>(angle < 0 ? angle + kTurn : angle);
}

}  // namespace

template <class T>
CircleArc<T>::CircleArc(const vec3<T>& center, const vec3<T>& startPoint, const vec3<T>& normal,
                        T angle)
    : CircleArc(center, startPoint, normal, RadiusOf(startPoint - center), 0, angle) {}

template <class T>
CircleArc<T>::CircleArc(const vec3<T>& center, const vec3<T>& startPoint, const vec3<T>& normal,
                        T radius, T startAngle, T endAngle)
    : mStartAngle(startAngle), mEndAngle(endAngle) {
    // The angles are stored already, so if `Init` rejects the geometry, the default circle is
    // drawn between the given angles.
    Init(center, startPoint, normal, radius, startAngle, endAngle);
}

template <class T>
CircleArc<T>::CircleArc(const vec3<T>& p1, const vec3<T>& p2, const vec3<T>& p3) {
    const auto circle = detail::CircleThrough(p1, p2, p3);
    if (!circle) return;
    const auto& [center, radius, normal] = *circle;
    Center(center);
    Radius(radius);
    // `p1` becomes the angle 0, so the angle from `p1` to `p3` is the end angle. Points at (1, 0,
    // 0), (0, 1, 0) and (-1, 0, 0) give an arc from 0 to π.
    Orient(normal, p1 - center);
    Angle(SignedAngleAboutAxis(p1 - center, p3 - center, normal));
    // `Angle` changes only the arc's own pair, so the pair in `mImp` is brought into step here.
    mImp.Angles(mStartAngle, mEndAngle);
}

template <class T>
void CircleArc<T>::Init(const vec3<T>& center, const vec3<T>& startPoint, const vec3<T>& normal,
                        T radius, T startAngle, T endAngle) {
    const vec3<T> axis = startPoint - center;
    // All checks come before the first write, so a rejected call leaves the arc whole. The
    // direction tests must precede the normalizing, which needs a length to divide by.
    if (!HasDirection(axis) || !HasDirection(normal) ||
        !ArePerpendicular(NormalizeVec3(normal), NormalizeVec3(axis))) {
        return;
    }
    Orient(normal, axis);
    Center(center);
    Radius(radius);
    mImp.Angles(startAngle, endAngle);
}

template <class T>
void CircleArc<T>::Axes(const vec3<T>& normal, const vec3<T>& axis) {
    if (!HasDirection(normal) || !ArePerpendicular(normal, axis)) return;
    Radius(RadiusOf(axis));
    Orient(normal, axis);
}

template <class T>
void CircleArc<T>::Angle(T angle) {
    mStartAngle = 0;
    mEndAngle = angle;
}

template <class T>
void CircleArc<T>::ClosestPointTo(const vec3<T>& point, vec3<T>& closest) const {
    const detail::AngleRange range = Range();
    const vec3<T> outward = point - Center();
    const double angle = HasDirection(outward) ? AngleOf(outward) : range.Start();
    // Positive when the direction lies beyond the arc. For an arc from 0° to 90°, the direction
    // 200° is 110° past the end and 160° before the start, so the end is nearer; at 300° it is
    // 210° against 60°, and the start wins. A tie goes to the start.
    const double pastEnd = range.DistanceTo(angle) - range.Sweep();
    const double beforeStart = kTurn - range.DistanceTo(angle);
    const double nearerEnd = pastEnd < beforeStart ? range.End() : range.Start();
    closest = mImp.PointAt(pastEnd <= 0 ? angle : nearerEnd);
}

template <class T>
void CircleArc<T>::Fillable(bool fill) {
    if (fill && ArcType() == kOpenArc) return ObjModel::Error(L"Cannot fill opened circular arc.");
    Curve<T>::Fillable(fill);
}

template <class T>
SBox3 CircleArc<T>::BoundingBox() const {
    // Works on a copy, because giving `mImp` itself the drawn angles would move the geometry
    // offset.
    EllipseArcImp<T> drawn = mImp;
    drawn.Angles(mStartAngle, mEndAngle);
    return drawn.BoundingBox();
}

template <class T>
bool CircleArc<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                const ListOfInts& counts, const APrimitiveContext* ctx) const {
    // The interval takes its share of the lifted range: 0 to 0.5 of an arc from 0 to π draws 0 to
    // π/2.
    return mImp.SampleRange(vb, ib, counts, this->ActiveGeometryOffset(ctx),
                            Range().Part(this->Interval()));
}

template <class T>
vec3<T> CircleArc<T>::EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const {
    const vec3<T> point = EvaluatePosition(t);
    detail::SetCircleDerivatives(Norm(), Center() - point, order, derivatives);
    return point;
}

template <class T>
vec3<T> CircleArc<T>::EvaluatePosition(T t) const {
    // `Objects::` is needed because inside the class the plain name `Angle` finds the member
    // functions.
    return Center() + mImp.Radial(Objects::Angle<T>::FromTurns(t));
}

template <class T>
double CircleArc<T>::AngleOf(const vec3<T>& direction) const {
    // The part of `direction` along the normal drops out of both products, so a point off the
    // plane is judged by its projection.
    return std::atan2(dot(direction, mImp.MinorAxis()), dot(direction, mImp.MajorAxis()));
}

template <class T>
void CircleArc<T>::Orient(const vec3<T>& normal, const vec3<T>& axis) {
    // Needs two perpendicular vectors that are not zero; the cross product then has unit length. A
    // normal along z with an axis along x gives y as the minor axis, and `Norm()` returns z again.
    const vec3<T> majorAxis = NormalizeVec3(axis);
    mImp.Axes(majorAxis, cross(NormalizeVec3(normal), majorAxis));
}

VEK_INSTANTIATE_PRECISIONS(CircleArc);

}  // namespace VEK::Objects
