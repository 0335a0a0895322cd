/*
 * Keeps a plane as four coefficients and derives from them the square that stands for it on
 * screen. `SetWorldBox` fixes the square's centre and range, `GetPlaneBoundary` turns these into
 * four corners, and both the vertex grid and the hatch curves start from those corners. A separate
 * function finds the extreme points of a cylinder along a direction.
 */
#include "vek/surfaces/XPlane.h"

#include <algorithm>
#include <cmath>

#include "vek/curves/ListOfCurves.h"
#include "vek/curves/Polyline.h"
#include "vek/math/Constants.h"
#include "vek/math/Saturated.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"
#include "vek/surfaces/FlatGrid.h"
#include "vek/surfaces/detail/BoxSection.h"

namespace VEK::Objects {
namespace {

constexpr double kRangeInDiagonals = 50;
constexpr double kHatchSpacing = 200;
constexpr int kSquareCorners = 4;

/// A vector perpendicular to `n`, made of its two largest components.
template <class T>
vec3<T> Perpendicular(const vec3<T>& n) {
    // Leaving out the smallest component keeps the result well away from zero for a unit normal:
    // (0.6, 0, 0.8) gives (-0.8, 0, 0.6). A zero normal gives zero.
    const vec3<T> size = abs(n);
    if (size.x < size.y && size.x < size.z) return {0, -n.z, n.y};
    if (size.y <= size.x && size.y < size.z) return {-n.z, 0, n.x};
    return {-n.y, n.x, 0};
}

struct Side {
    template <class T>
    Side(const vec3<T>& from, const vec3<T>& to) : start(from), span(vec3<double>(to) - start) {}

    // Has to be declared before `span`, whose initialiser reads it.
    vec3<double> start;
    vec3<double> span;
};

/// Appends a polyline that winds to and fro between two opposite sides of the square. Its lines
/// come in pairs, so the last may lie one gap beyond the square.
template <class T>
void AddHatch(ListOfCurves<T>& curves, const Side& left, const Side& right) {
    const double gaps =
        std::min<double>(length(left.span) / kHatchSpacing, XPlane<T>::kMaxHatchGaps);
    const auto at = [gaps](const Side& side, int line) {
        return vec3<T>(gaps > 0 ? side.start + side.span * (line / gaps) : side.start);
    };
    ListOfPoints3D<T> points;
    for (int line = 0; line <= gaps; line += 2) {
        const bool added = points.Add(at(left, line)) && points.Add(at(right, line)) &&
                           points.Add(at(right, line + 1)) && points.Add(at(left, line + 1));
        // The points gathered so far still become a curve.
        if (!added) break;
    }
    curves.template AddNew<Polyline<T>>(points, false);
}

}  // namespace

template <class T>
void XPlane<T>::Set(const vec3<T>& normal, const vec3<T>& point) {
    // Comes first because it sets d to 0, and because the point is then measured along the scaled
    // normal.
    Set(normal, T{0});
    SetPointOnPlane(point);
}

template <class T>
void XPlane<T>::Set(const vec4<T>& abcd) {
    mCoefficients = abcd;
    Normalize();
}

template <class T>
void XPlane<T>::Normalize() {
    // d is divided too, so the plane stays where it is: (0, 0, 2, -10) becomes (0, 0, 1, -5).
    const double size = std::hypot(double{A()}, double{B()}, double{C()});
    mCoefficients = size == 0 ? vec4<T>() : vec4<T>(vec4<double>(mCoefficients) / size);
}

template <class T>
int XPlane<T>::DominantDirectionIndex() const {
    const vec3<T> size = abs(PlaneNormal());
    const int better = size.x >= size.y ? 0 : 1;
    return size[better] >= size.z ? better : 2;
}

template <class T>
vec3<T> XPlane<T>::GetPointOnPlane() const {
    const int axis = DominantDirectionIndex();
    vec3<T> point;
    if (mCoefficients[axis] != 0) point[axis] = Saturated<T>(-D() / mCoefficients[axis]);
    return point;
}

template <class T>
int XPlane<T>::FarthestCorner() const {
    // In float, so that a plane picks the same corner in both precisions.
    const vec3<float> normal(PlaneNormal());
    // One bit for each axis, set unless the component is negative: (1, -1, 0) gives 1 + 4 = 5, and
    // the opposite corner is 2.
    return (normal.x < 0 ? 0 : 1) | (normal.y < 0 ? 0 : 2) | (normal.z < 0 ? 0 : 4);
}

template <class T>
void XPlane<T>::IntersectWithBox(const SBox3& box, ListOfPoints3D<T>& polygon) const {
    detail::AppendBoxSection(*this, box, polygon);
}

template <class T>
void XPlane<T>::SetWorldBox(const SBox3& box) {
    mRange = Saturated<float>(kRangeInDiagonals * length(box.Max() - box.Min()));

    const vec3<double> normal(PlaneNormal());
    // Drops the box's centre onto the plane, which takes a unit normal. For z = 5 and a centre of
    // (1, 2, 9) the distance is 4 and the result (1, 2, 5).
    const double distance = Saturated<double>(dot(normal, box.Center()) + D());
    mCenter = Saturated<T>(box.Center() - distance * normal);
    mWorldBox = box;
}

template <class T>
void XPlane<T>::GetPlaneBoundary(ListOfPoints3D<T>& corners) const {
    const vec3<T> inPlane = Perpendicular(PlaneNormal());
    const vec3<T> u = mRange * NormalizeVec3(inPlane);
    const vec3<T> w = mRange * NormalizeVec3(cross(inPlane, PlaneNormal()));
    // These are half diagonals, so each corner lies `mRange` from the centre and a side measures
    // `mRange` times the root of 2.
    for (const vec3<T>& toCorner : {w, u, -w, -u}) corners.Add(mCenter + toCorner);
}

template <class T>
bool XPlane<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                             const ListOfInts& counts, const APrimitiveContext* ctx) const {
    ListOfPoints3D<T> square(kSquareCorners);
    GetPlaneBoundary(square);
    if (!vb || square.Count() < kSquareCorners) return false;

    const int columns = SampleCount(counts, 0);
    const int rows = SampleCount(counts, 1);
    const auto corner = [&square](int index) { return vec3<double>(square[index]); };
    const FlatGrid grid{corner(0), corner(3), corner(1), corner(2), vec3<double>(PlaneNormal())};
    const VertexWriter out(*vb, this->ActiveGeometryOffset(ctx));
    return grid.Write(out, columns, rows) && out.IsWhole() &&
           this->ComputeIndexBuffer(columns, rows, out.FirstIndex(), vb, ib, ctx);
}

template <class T>
void XPlane<T>::GetSampleCurves(ListOfCurves<T>& curves, int) const {
    ListOfPoints3D<T> square(kSquareCorners);
    GetPlaneBoundary(square);
    if (square.Count() < kSquareCorners) return;
    // Both sides of a pair run the same way, hence 3 to 2 and not 2 to 3; otherwise the hatch
    // lines would cross.
    AddHatch(curves, Side(square[0], square[1]), Side(square[3], square[2]));
    AddHatch(curves, Side(square[0], square[3]), Side(square[1], square[2]));
}

template <class T>
void CylinderExtremePoints(std::type_identity_t<T> halfHeight, std::type_identity_t<T> radius,
                           const vec3<T>& direction, vec3<T>& low, vec3<T>& high) {
    const T sideways = std::hypot(direction.x, direction.y);
    // With a direction along z the whole cap is equally far, and its centre is taken. For half
    // height 2, radius 1 and direction (3, 4, -1), `high` is (0.6, 0.8, -2).
    const vec2<T> rim =
        sideways > kTolerance ? vec2(direction.x, direction.y) / sideways * radius : vec2<T>();
    high = {rim.x, rim.y, direction.z >= 0 ? halfHeight : -halfHeight};
    low = -high;
}

VEK_INSTANTIATE_PRECISIONS(XPlane);
template void CylinderExtremePoints(float, float, const vec3<float>&, vec3<float>&, vec3<float>&);
template void CylinderExtremePoints(double, double, const vec3<double>&, vec3<double>&,
                                    vec3<double>&);

}  // namespace VEK::Objects
