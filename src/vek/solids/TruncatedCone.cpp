#include "vek/solids/TruncatedCone.h"

#include <algorithm>
#include <limits>

#include "vek/curves/Circle.h"
#include "vek/curves/LineSegment.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/math/Tolerance.h"
#include "vek/primitives/AngleTable.h"
#include "vek/primitives/Frame.h"
#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/Placement.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"
#include "vek/solids/Cone.h"
#include "vek/solids/Cylinder.h"

namespace VEK::Objects {
namespace {

constexpr int kMinColumns = 3;
constexpr int kMinRings = 2;
constexpr int kMinGenerators = 2;

/// Like a `Circle`, an end this small is drawn as its centre.
template <class T>
T DrawnRadius(T radius) {
    return radius < kTolerance ? 0 : radius;
}

/// How far the normal tilts from the radial direction toward the top, on a side whose radius
/// shrinks by `taper` over `height`.
template <class T>
Angle<T> NormalTilt(T height, T taper) {
    return Angle<T>::FromTurns(std::atan2(double{taper}, double{height}) / kTurn);
}

template <class T>
T DistanceToApex(T smallRadius, T largeRadius, T height) {
    if (smallRadius == 0) return 0;
    if (smallRadius == largeRadius) return std::numeric_limits<T>::infinity();
    return height * smallRadius / (largeRadius - smallRadius);
}

}  // namespace

template <class T>
TruncatedCone<T>::TruncatedCone(T topRadius, T bottomRadius, T height, const vec3<T>& heightDir,
                                const vec3<T>& bottomCenter) {
    TopRadius(topRadius);
    BottomRadius(bottomRadius);
    Height(height);
    HeightDir(heightDir);
    BottomCenter(bottomCenter);
}

template <class T>
Circle<T> TruncatedCone<T>::EndCircle(const vec3<T>& center, T radius) const {
    Circle<T> circle(center, radius, mHeightDir);
    if (!HasDirection(mHeightDir)) circle.Radius(0);
    return circle;
}

template <class T>
Circle<T> TruncatedCone<T>::TopCircle() const {
    return EndCircle(TopCenter(), mTopRadius);
}

template <class T>
Circle<T> TruncatedCone<T>::BottomCircle() const {
    return EndCircle(mBottomCenter, mBottomRadius);
}

template <class T>
SBox3 TruncatedCone<T>::BoundingBox() const {
    SBox3 box = TopCircle().BoundingBox();
    box.IncludeBox(BottomCircle().BoundingBox());
    return box;
}

template <class T>
bool TruncatedCone<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                    const ListOfInts& counts, const APrimitiveContext* ctx) const {
    if (!vb) return false;
    const int columns = SampleCount(counts, 0, kMinColumns);
    const int rings = SampleCount(counts, 1, kMinRings);

    // Points are measured from the bottom centre, so the shape holds far from the origin.
    const VertexWriter out(*vb, -this->RelativeToOffset(mBottomCenter, ctx));
    if (!out.HasRoomFor(columns, rings)) return false;

    const ParamInterval<T> u = this->IntervalU();
    const AngleTable<T> angles(ParamInterval<T>(u.Lower(), u.Upper(), 0, 1), kTurn, columns);
    if (!angles) return false;

    const Frame<T> frame = Frame<T>::OfNormal(mHeightDir);
    const Angle<T> tilt = NormalTilt(mHeight, mBottomRadius - mTopRadius);
    const vec3<T> axialNormal = tilt.sin * frame.z;
    for (const T v : ParamSteps<T>(1, 0, rings)) {
        const vec3<T> center = v * mHeight * mHeightDir;
        const T radius = std::lerp(DrawnRadius(mBottomRadius), DrawnRadius(mTopRadius), v);
        for (const Angle<T>& angle : angles) {
            const vec3<T> radial = frame.Radial(angle);
            out.Add(center + radius * radial, axialNormal + tilt.cos * radial);
        }
    }
    return out.IsWhole() && this->ComputeIndexBuffer(columns, rings, out.FirstIndex(), vb, ib, ctx);
}

template <class T>
void TruncatedCone<T>::GetSampleCurves(ListOfCurves<T>& curves, int count) const {
    curves.template AddNew<Circle<T>>(TopCircle());
    curves.template AddNew<Circle<T>>(BottomCircle());

    const Frame<T> frame = Frame<T>::OfNormal(mHeightDir);
    for (const Angle<T>& angle : AngleTable<T>(0, kTurn, std::max(count, kMinGenerators))) {
        const vec3<T> radial = frame.Radial(angle);
        curves.template AddNew<LineSegment<T>>(TopCenter() + DrawnRadius(mTopRadius) * radial,
                                               mBottomCenter + DrawnRadius(mBottomRadius) * radial);
    }
}

template <class T>
vec3<T> TruncatedCone<T>::EvaluatePosition(const vec2<T>& uv, int order,
                                           ListOfPoints3D<T>& derivatives) const {
    if (order > 0) {
        const vec3<T> topRadial = EndCircle({}, mTopRadius).EvaluatePosition(uv.x);
        derivatives.Add(cross(topRadial, mHeightDir));
        derivatives.Add(mHeight * mHeightDir);
    }
    return EvaluatePosition(uv);
}

template <class T>
vec3<T> TruncatedCone<T>::EvaluatePosition(const vec2<T>& uv) const {
    return lerp(BottomCircle().EvaluatePosition(uv.x), TopCircle().EvaluatePosition(uv.x), uv.y);
}

template <class T>
void TruncatedCone<T>::Transform(const vec3<T>& point, T& apexToSmallEnd, T& apexToLargeEnd,
                                 T& smallRadius, T& largeRadius, T& axisToPoint,
                                 T& apexToPoint) const {
    const bool topIsSmall = mTopRadius <= mBottomRadius;
    const vec3<T> axis = topIsSmall ? -mHeightDir : mHeightDir;
    const vec3<T> fromSmallEnd = point - (topIsSmall ? TopCenter() : mBottomCenter);
    const T along = dot(fromSmallEnd, axis);

    smallRadius = std::min(mTopRadius, mBottomRadius);
    largeRadius = std::max(mTopRadius, mBottomRadius);
    apexToSmallEnd = DistanceToApex(smallRadius, largeRadius, mHeight);
    apexToLargeEnd = apexToSmallEnd + mHeight;
    axisToPoint = length(fromSmallEnd - along * axis);
    apexToPoint = apexToSmallEnd + along;
}

template <class T>
bool TruncatedCone<T>::RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                                          const APrimitiveContext* ctx) const {
    const TruncatedCone* unit = PrimitiveCast<Cylinder<T>>(shared);
    if (!unit) unit = PrimitiveCast<Cone<T>>(shared);
    if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);

    const T across = ScaleRatio(mBottomRadius, unit->mBottomRadius);
    return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->mBottomCenter, nullptr),
                        .scale = {across, across, ScaleRatio(mHeight, unit->mHeight)},
                        .frame = Frame<T>::OfNormal(mHeightDir),
                        .anchor = this->RelativeToOffset(mBottomCenter, ctx)}
        .WriteTo(matrix);
}

VEK_INSTANTIATE_PRECISIONS(TruncatedCone);

}  // namespace VEK::Objects
