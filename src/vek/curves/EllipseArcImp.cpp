#include "vek/curves/EllipseArcImp.h"

#include <algorithm>
#include <limits>
#include <span>

#include "vek/core/ObjModel.h"
#include "vek/math/Tolerance.h"
#include "vek/primitives/APrimitiveContext.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

/// `radius * axis`, cut short where the sum of two such could overflow and cancel into NaN.
template <class T>
vec3<T> SemiAxis(T radius, const vec3<T>& axis) {
    static constexpr T kLongest = std::numeric_limits<T>::max() / 2;
    return componentwise([](T c) { return std::clamp(c, -kLongest, kLongest); }, radius * axis);
}

/// The angle at which `cos * a + sin * b` points along `radial`. The semi-axes may be skewed. Where
/// they span no plane, two angles fit; this is the one at which the flat ellipse turns back.
double AngleOf(const vec3<double>& radial, const vec3<double>& a, const vec3<double>& b) {
    const vec3<double> normal = cross(a, b);
    if (lengthSquared(normal) == 0) return std::atan2(dot(radial, b), dot(radial, a));
    return std::atan2(dot(cross(a, radial), normal), dot(cross(radial, b), normal));
}

}  // namespace

template <class T>
EllipseArcImp<T>::EllipseArcImp(const vec3<T>& center, const vec3<T>& majorAxis,
                                const vec3<T>& minorAxis, T majorRadius, T minorRadius,
                                T startAngle, T endAngle, EArcType type)
    : mCenter(center),
      mMajorAxis(majorAxis),
      mMinorAxis(minorAxis),
      mMinorRadius(minorRadius),
      mMajorRadius(majorRadius),
      mStartAngle(startAngle),
      mEndAngle(endAngle),
      mArcType(type) {
    if (!ArePerpendicular(majorAxis, minorAxis)) return;
    Axes(majorAxis, minorAxis);
    Radii(majorRadius, minorRadius);

    if (std::abs(startAngle - endAngle) <= kTolerance) return;
    mStartAngle = std::fmod(startAngle, static_cast<T>(kTurn));
    mEndAngle = std::fmod(endAngle, static_cast<T>(kTurn));
    // Both are now within a turn of 0. Angles that were whole turns apart become a full turn.
    while (mEndAngle - mStartAngle < kTolerance) mEndAngle += kFloatTurn;
}

template <class T>
void EllipseArcImp<T>::Axes(const vec3<T>& majorAxis, const vec3<T>& minorAxis) {
    if (!ArePerpendicular(majorAxis, minorAxis)) return;
    // Either argument may be this arc's other axis.
    const vec3<T> unitMinor = NormalizeVec3(minorAxis);
    mMajorAxis = NormalizeVec3(majorAxis);
    mMinorAxis = unitMinor;
}

template <class T>
void EllipseArcImp<T>::Radii(T majorRadius, T minorRadius) {
    MajorRadius(majorRadius);
    MinorRadius(minorRadius);
}

template <class T>
void EllipseArcImp<T>::Angles(T startAngle, T endAngle) {
    StartAngle(startAngle);
    EndAngle(endAngle);
}

template <class T>
SBox3 EllipseArcImp<T>::BoundingBox() const {
    SBox3 box;
    const auto include = [&](const vec3<T>& point) { box.IncludePoints(1, &point); };
    include(StartPoint());
    include(EndPoint());
    if (mArcType == kPieArc) include(mCenter);

    // Each coordinate swings as a * cos + b * sin, which peaks where (cos, sin) lies along (a, b).
    const vec3<T> a = SemiMajor(), b = SemiMinor();
    for (int axis = 0; axis < 3; ++axis) {
        const T swing = std::hypot(a[axis], b[axis]);
        if (swing == 0) continue;
        const vec3<T> toPeak = Radial({a[axis] / swing, b[axis] / swing});
        for (const vec3<T>& extreme : {mCenter - toPeak, mCenter + toPeak}) {
            if (IsWithinBounds(extreme)) include(extreme);
        }
    }
    return box;
}

template <class T>
bool EllipseArcImp<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                    const ListOfInts& counts, const APrimitiveContext* ctx,
                                    bool closed) const {
    return SampleRange(vb, ib, counts, ActiveGeometryOffset(ctx), Range(), closed);
}

template <class T>
vec3<double> EllipseArcImp<T>::ActiveGeometryOffset(const APrimitiveContext* ctx) const {
    return ctx && ctx->IsOverrideOffset() ? ctx->Offset() : GeometryOffset();
}

template <class T>
bool EllipseArcImp<T>::IsWithinBounds(const vec3<T>& point) const {
    return Range().Covers(AngleOf(vec3<double>(point - mCenter),
                                  mMajorRadius * vec3<double>(mMajorAxis),
                                  mMinorRadius * vec3<double>(mMinorAxis)));
}

template <class T>
vec3<T> EllipseArcImp<T>::SemiMajor() const {
    return SemiAxis(mMajorRadius, mMajorAxis);
}

template <class T>
vec3<T> EllipseArcImp<T>::SemiMinor() const {
    return SemiAxis(mMinorRadius, mMinorAxis);
}

template <class T>
vec3<T> EllipseArcImp<T>::Radial(const Angle<T>& angle) const {
    return angle.cos * SemiMajor() + angle.sin * SemiMinor();
}

template <class T>
vec3<T> EllipseArcImp<T>::PointAt(double angle) const {
    return mCenter + Radial(Angle<T>::FromTurns(angle / kTurn));
}

template <class T>
bool EllipseArcImp<T>::SampleRange(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                   const ListOfInts& counts, const vec3<double>& offset,
                                   const detail::AngleRange& range, bool closed) const {
    const int count = SampleCount(counts, 0);
    if (!vb || count < 2) return false;
    const AngleTable<T> angles(range.Start(), range.End(), count);
    if (!angles) return false;

    // Points are measured from the centre, so a small arc keeps its shape far from the origin.
    const PositionWriter out(*vb, offset - vec3<double>(mCenter));
    const vec3<T> a = SemiMajor(), b = SemiMinor();
    const auto addCenter = [&] { out.Add(vec3<T>()); };
    const auto addFirst = [&](int points) {
        for (const Angle<T>& angle : std::span(angles.begin(), points)) {
            out.Add(angle.cos * a + angle.sin * b);
        }
    };
    switch (mArcType) {
        case kOpenArc:
            addFirst(closed ? count - 1 : count);
            if (closed) addFirst(1);
            break;
        case kPieArc:
            addCenter();
            addFirst(count);
            addCenter();
            break;
        case kChordArc:
            addFirst(count);
            addFirst(1);
            break;
        default: ObjModel::Error(L"Arc Type is invalid.");
    }
    if (!out.IsWhole()) return false;
    if (ib) ib->SetPrimitiveType(kLineStrip);
    return true;
}

VEK_INSTANTIATE_PRECISIONS(EllipseArcImp);
VEK_INSTANTIATE_PRECISIONS(EllipseImp);

}  // namespace VEK::Objects
