/*
 * Holds a parallelogram as an origin, two edge axes and a normal, and derives its corners, bounds,
 * samples and grid lines from them. Constructor and setters of axes or normal end in one
 * normalising step, which keeps the axes turned the way of the normal. The intervals select a part
 * of the face: corners, box and samples follow them, while evaluation and grid curves use the
 * whole axes. A plane with perpendicular axes can be drawn from a shared one through a model
 * matrix.
 */
#include "vek/surfaces/BoundedPlane.h"

#include <climits>
#include <cmath>
#include <tuple>
#include <utility>

#include "vek/curves/LineSegment.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/Placement.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"
#include "vek/surfaces/FlatGrid.h"

namespace VEK::Objects {
namespace {

constexpr int kDefaultSamples = 4;

// Computed in double and rounded to `T` only at the end.
template <class T>
vec3<T> NormalOf(const vec3<T>& uAxis, const vec3<T>& vAxis) {
    return vec3<T>(NormalOfAxes(vec3<double>(uAxis), vec3<double>(vAxis)));
}

/// Appends `count` segments that run `along`, their starts spread evenly `across`.
template <class T>
void AddParallels(ListOfCurves<T>& curves, const vec3<T>& origin, const vec3<T>& along,
                  const vec3<T>& across, int count) {
    for (const T t : ParamSteps<T>(0, 1, count)) {
        const vec3<T> start = origin + t * across;
        curves.template AddNew<LineSegment<T>>(start, start + along);
    }
}

}  // namespace

template <class T>
BoundedPlane<T>::BoundedPlane(const vec3<T>& origin, const vec3<T>& uAxis, const vec3<T>& vAxis,
                              const vec3<T>& normal)
    : mOrigin(origin),
      mUAxis(uAxis),
      mVAxis(vAxis),
      mNormal(all(normal == vec3<T>()) ? NormalOf(uAxis, vAxis) : normal) {
    this->Name(InterfaceID());
    this->SamplingCountU(kDefaultSamples);
    this->SamplingCountV(kDefaultSamples);
    // Comes last, as it needs both axes and the normal. A normal derived from the axes agrees with
    // them, so only one passed in can make them swap.
    NormalizeAxes();
}

template <class T>
BoundedPlane<T>& BoundedPlane<T>::operator=(const BoundedPlane& other) {
    if (this == &other) return *this;
    mOrigin = other.mOrigin;
    // The normal goes in before the axes, because `Axes` checks them against it. With the old
    // normal still in place, axes in the right order could be swapped.
    mNormal = other.mNormal;
    Axes(other.mUAxis, other.mVAxis);
    this->SamplingCountU(other.SamplingCountU());
    this->SamplingCountV(other.SamplingCountV());
    return *this;
}

template <class T>
void BoundedPlane<T>::Axes(const vec3<T>& uAxis, const vec3<T>& vAxis) {
    // Through copies, since the arguments may be this plane's own axes.
    std::tie(mUAxis, mVAxis) = std::pair(uAxis, vAxis);
    // May exchange what was just set: with normal (0, 0, 1), u = (0, 1, 0) and v = (1, 0, 0) point
    // to (0, 0, -1), so u reads back as (1, 0, 0).
    NormalizeAxes();
}

template <class T>
void BoundedPlane<T>::Normal(const vec3<T>& normal) {
    mNormal = normal;
    // Reversing the normal swaps the axes, so the same uv then names the mirrored point of the
    // parallelogram.
    NormalizeAxes();
}

// A count beyond the ints would be stored as a negative one, which draws nothing.
template <class T>
void BoundedPlane<T>::LatitudeNumber(unsigned count) {
    if (count != 0 && count <= INT_MAX) this->SamplingCountU(static_cast<int>(count));
}

template <class T>
void BoundedPlane<T>::LongitudeNumber(unsigned count) {
    if (count != 0 && count <= INT_MAX) this->SamplingCountV(static_cast<int>(count));
}

template <class T>
void BoundedPlane<T>::NormalizeAxes() {
    mNormal = NormalizeVec3(mNormal);
    // A zero normal gives a dot product of 0 and leaves the axes in the order they came. Only the
    // axes change places; sampling counts and intervals stay with their parameter.
    if (dot(NormalOf(mUAxis, mVAxis), mNormal) < 0) std::swap(mUAxis, mVAxis);
}

template <class T>
template <class U>
std::array<vec3<U>, 4> BoundedPlane<T>::Corners(const vec3<U>& origin) const {
    // The axes are widened before the sum, so a double origin gives corners with no rounding to
    // `T` in between.
    const auto at = [&](U u, U v) { return origin + u * vec3<U>(mUAxis) + v * vec3<U>(mVAxis); };
    const ParamInterval<T> u = this->IntervalU();
    const ParamInterval<T> v = this->IntervalV();
    // Callers rely on this order: `ComputeRealCorners` takes the first, and `SamplePoints` unpacks
    // all four by position.
    return {at(u.Lower(), v.Lower()), at(u.Upper(), v.Lower()), at(u.Lower(), v.Upper()),
            at(u.Upper(), v.Upper())};
}

template <class T>
bool BoundedPlane<T>::ComputeRealCorners(vec3<T>& corner, vec3<T>& uEdge, vec3<T>& vEdge) const {
    const ParamInterval<T> u = this->IntervalU();
    const ParamInterval<T> v = this->IntervalV();
    corner = Corners(mOrigin).front();
    // Scaled by the width of the interval: u from 0.25 to 0.75 on an axis (4, 0, 0) gives the edge
    // (2, 0, 0).
    uEdge = (u.Upper() - u.Lower()) * mUAxis;
    vEdge = (v.Upper() - v.Lower()) * mVAxis;
    return true;
}

template <class T>
void BoundedPlane<T>::Reorder(int axis, vec3<T> (&corners)[4]) const {
    vec3<T> c00, uEdge, vEdge;
    ComputeRealCorners(c00, uEdge, vEdge);
    // Only the rises along `axis` matter for the order. Rises of 1 and 3 put the corners at 0, 1,
    // 3 and 4 above the first, in the order c00, c10, c01, c11.
    const T uRise = uEdge[axis];
    const T vRise = vEdge[axis];

    // Each diagonal as its lower and its upper end. The steeper one holds the extremes.
    const vec3<T> c10 = c00 + uEdge, c01 = c00 + vEdge, c11 = c10 + vEdge;
    const auto first = uRise + vRise >= 0 ? std::pair(c00, c11) : std::pair(c11, c00);
    const auto second = vRise < uRise ? std::pair(c01, c10) : std::pair(c10, c01);
    // The diagonals rise by u + v and v - u, and the sum is the larger in size when both rises
    // have the same sign. With rises 2 and -1 the second diagonal spans -1 to 2 and encloses the
    // first, 0 to 1, so it takes the outer places.
    const bool firstIsSteeper = uRise * vRise >= 0;
    std::tie(corners[0], corners[3]) = firstIsSteeper ? first : second;
    std::tie(corners[1], corners[2]) = firstIsSteeper ? second : first;
}

template <class T>
bool BoundedPlane<T>::RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                                         const APrimitiveContext* ctx) const {
    const auto* unit = PrimitiveCast<BoundedPlane>(shared);
    // A shared primitive that is no plane of this precision goes to the general method.
    if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);
    // Carries the shared plane's origin to this one's, with a separate scale for each axis and 1
    // across the flat face. Scale and frame take no account of a slant between the axes, which is
    // why `IsSharable` turns skewed planes down.
    return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->mOrigin, nullptr),
                        .scale = {ScaleRatio(length(mUAxis), length(unit->mUAxis)),
                                  ScaleRatio(length(mVAxis), length(unit->mVAxis)), 1},
                        .frame = Frame<T>::OfAxes(mUAxis, mVAxis),
                        .anchor = this->RelativeToOffset(mOrigin, ctx)}
        .WriteTo(matrix);
}

template <class T>
SBox3 BoundedPlane<T>::BoundingBox() const {
    // Four corners are enough, as a parallelogram never reaches beyond them.
    const auto corners = Corners(mOrigin);
    SBox3 box;
    box.IncludePoints(static_cast<int>(corners.size()), corners.data());
    return box;
}

template <class T>
bool BoundedPlane<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                   const ListOfInts& counts, const APrimitiveContext* ctx) const {
    if (!vb) return false;
    const int columns = SampleCount(counts, 0);
    const int rows = SampleCount(counts, 1);
    const auto [c00, c10, c01, c11] = Corners(this->RelativeToOffset(mOrigin, ctx));
    const VertexWriter out(*vb, {});
    // The two corners at upper v go first, which makes the rows run down v. The chain stops at the
    // first failure, so indices are built only over vertices that were written whole.
    return FlatGrid{c01, c11, c00, c10, vec3<double>(mNormal)}.Write(out, columns, rows) &&
           out.IsWhole() && this->ComputeIndexBuffer(columns, rows, out.FirstIndex(), vb, ib, ctx);
}

template <class T>
bool BoundedPlane<T>::IsSharable() {
    // The dot product is not divided by the lengths: axes (2, 0, 0) and (0, 3, 0) give 0 and pass,
    // while (1, 0, 0) and (1, 1, 0) give 1 and do not.
    const bool isSkewed = std::abs(dot(mUAxis, mVAxis)) > kTolerance;
    return !isSkewed && Surface<T>::IsSharable();
}

template <class T>
void BoundedPlane<T>::GetSampleCurves(ListOfCurves<T>& curves, int) const {
    // Lines along u are spaced over v, so they take the count of v, and the other way round.
    // Counts of 5 for u and 3 for v ask for 3 lines along u, then 5 along v.
    AddParallels(curves, mOrigin, mUAxis, mVAxis, this->SamplingCountV());
    AddParallels(curves, mOrigin, mVAxis, mUAxis, this->SamplingCountU());
}

template <class T>
vec3<T> BoundedPlane<T>::EvaluatePosition(const vec2<T>& uv, int order,
                                          ListOfPoints3D<T>& derivatives) const {
    derivatives.Clear();
    // A failed `Add` ends the chain, so the cross product goes in only behind both axes, at index
    // 2. It is not brought to unit length: (2, 0, 0) and (0, 3, 0) give (0, 0, 6).
    const bool hasFirstOrder = order > 0 && derivatives.Add(mUAxis) && derivatives.Add(mVAxis);
    if (hasFirstOrder && order > 1) derivatives.Add(cross(mUAxis, mVAxis));
    return EvaluatePosition(uv);
}

template <class T>
vec3<T> BoundedPlane<T>::EvaluatePosition(const vec2<T>& uv) const {
    // Nothing is clamped, so uv outside 0 to 1 gives a point of the plane beyond the
    // parallelogram.
    return mOrigin + uv.x * mUAxis + uv.y * mVAxis;
}

VEK_INSTANTIATE_PRECISIONS(BoundedPlane);

}  // namespace VEK::Objects
