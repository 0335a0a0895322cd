/*
 * Describes an oriented box by a centre, unit axes and half-extents, and derives its other forms
 * from them. The bounding box, the vertex list and the outline curves start from `Corners`, whose
 * order the outlines rely on. Sampling goes through `Face` instead, which works in doubles around
 * the centre and leaves the centre to the writer's offset. A box drawn from a shared prototype
 * needs just a matrix, built from the same three fields.
 */
#include "vek/solids/Box.h"

#include <algorithm>
#include <cfloat>

#include "vek/curves/ListOfCurves.h"
#include "vek/curves/Polyline.h"
#include "vek/math/Rounding.h"
#include "vek/primitives/GridIndexer.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/Placement.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"
#include "vek/surfaces/FlatGrid.h"

namespace VEK::Objects {
namespace {

/// Far beyond what a vertex can hold, yet no sum of edges overflows and cancels into NaN.
constexpr double kLongest = DBL_MAX / 8;

/// The face at the high end of `axis` for a `side` of 1, and at its low end for -1. It is measured
/// from the box's centre, so the box keeps its shape far from the origin.
template <class T>
FlatGrid Face(const Box<T>& box, int axis, double side) {
    // The index wraps, so the face of axis 2 is spanned by axes 0 and 1. The clamp also keeps an
    // infinite length from meeting a zero axis component, which would give NaN.
    const auto reach = [&](int i) {
        return std::clamp<double>(box.Length()[i % 3], -kLongest, kLongest) *
               vec3<double>(box.Axes()[i % 3]);
    };
    const vec3<double> u = reach(axis + 1), v = reach(axis + 2);
    const vec3<double> outward = side * vec3<double>(box.Axes()[axis]);
    // A zero axis has no direction to offer, so the normal then comes from the two axes that span
    // the face.
    const vec3<double> normal = all(outward == vec3<double>()) ? NormalOfAxes(u, v) : outward;
    // The grid starts at the low corner of both spanning axes and covers their full width. For the
    // default cube, axis 0 and side 1 this is corner (1, -1, -1) with edges (0, 2, 0) and (0, 0,
    // 2).
    return FlatGrid::OfFace(side * reach(axis) - u - v, 2 * u, 2 * v, normal);
}

}  // namespace

template <class T>
int Box<T>::mNetObjectCount = 0;

template <class T>
Box<T>::Box() {
    this->Name(InterfaceID());
}

template <class T>
Box<T>::Box(const vec3<T>& center, const vec3<T>& axis0, const vec3<T>& axis1, const vec3<T>& axis2,
            T length0, T length1, T length2)
    : Box() {
    Center(center);
    Axes(axis0, axis1, axis2);
    Length(length0, length1, length2);
}

template <class T>
Box<T>::Box(const vec3<T>& center, const vec3<T>* axes, const T* lengths) : Box() {
    Center(center);
    // The default constructor has already set the cube's axes and lengths, and the setters ignore
    // null, so a null array leaves those in place.
    Axes(axes);
    Length(lengths);
}

template <class T>
Box<T>& Box<T>::operator=(const Box& other) {
    mCenter = other.mCenter;
    mAxes = other.mAxes;
    mLength = other.mLength;
    return *this;
}

template <class T>
void Box<T>::Axes(const vec3<T>& axis0, const vec3<T>& axis1, const vec3<T>& axis2) {
    mAxes = {axis0, axis1, axis2};
    NormalizeAxes();
}

template <class T>
void Box<T>::NormalizeAxes() {
    for (vec3<T>& axis : mAxes) axis = NormalizeVec3(axis);
    // The triple product is negative for left-handed axes: x, y and -z give -1, and the last
    // becomes z. The box covers the same space, since it reaches equally far both ways along each
    // axis.
    if (dot(cross(mAxes[0], mAxes[1]), mAxes[2]) < 0) mAxes[2] = -mAxes[2];
}

template <class T>
vec3<T> Box<T>::Transform(const vec3<T>& direction) const {
    const auto row = [this](int i) { return detail::RoundedToFloat(mAxes[i]); };
    return mat3<T>(row(0), row(1), row(2)) * direction;
}

template <class T>
auto Box<T>::Corners() const -> std::array<vec3<T>, kCorners> {
    // These are half-edges, so each corner is the centre plus or minus all three. In the default
    // cube corner 0 is (-1, -1, -1) and corner 6 is (1, 1, 1).
    const vec3<T> x = mLength[0] * mAxes[0], y = mLength[1] * mAxes[1], z = mLength[2] * mAxes[2];
    const vec3<T>& c = mCenter;
    return {c - x - y - z, c + x - y - z, c + x + y - z, c - x + y - z,
            c - x - y + z, c + x - y + z, c + x + y + z, c - x + y + z};
}

template <class T>
void Box<T>::GetVertices(ListOfPoints3D<T>& corners) const {
    corners.Clear();
    if (corners.SetCapacity(kCorners)) corners.Append(kCorners, Corners().data());
}

template <class T>
SBox3 Box<T>::BoundingBox() const {
    SBox3 box;
    // With tilted axes any corner may be the outermost one, so all eight go in.
    box.IncludePoints(kCorners, Corners().data());
    return box;
}

template <class T>
bool Box<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                          const ListOfInts& counts, const APrimitiveContext* ctx) const {
    if (!vb) return false;
    const int columns = SampleCount(counts, 0);
    const int rows = SampleCount(counts, 1);
    const vec3<double> offset = -this->RelativeToOffset(mCenter, ctx);

    for (int axis = 0; axis < 3; ++axis) {
        for (const double side : {1, -1}) {
            // Faces share no vertices, because each has a normal of its own. Every face gets a new
            // writer, and its indices count from that writer's `FirstIndex`.
            const VertexWriter out(*vb, offset);
            // A failure part way leaves the faces already written in the builders.
            if (!Face(*this, axis, side).Write(out, columns, rows) || !out.IsWhole()) return false;
            if (!ib) continue;
            ib->SetPrimitiveType(GridPrimitiveType(ctx));
            if (!GridIndexer(columns, rows, out.FirstIndex()).Write(*ib, ctx)) return false;
        }
    }
    return true;
}

template <class T>
void Box<T>::GetSampleCurves(ListOfCurves<T>& curves, int) const {
    constexpr int kFaceCorners = 4;
    // Indices into `Corners`. The first two outlines cover the eight edges along x and y; the
    // other two add the four along z and repeat the four along y.
    constexpr int kOutlinedFaces[][kFaceCorners] = {
        {0, 1, 2, 3}, {4, 5, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};

    ListOfPoints3D<T> outline;
    if (!outline.SetCapacity(kFaceCorners)) return;
    const auto corners = Corners();
    for (const auto& face : kOutlinedFaces) {
        outline.Clear();
        for (const int corner : face) outline.Add(corners[corner]);
        curves.template AddNew<Polyline<T>>(outline, /*closed=*/true);
    }
}

template <class T>
bool Box<T>::RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                                const APrimitiveContext* ctx) const {
    const auto* unit = PrimitiveCast<Box>(shared);
    if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);
    // Of the prototype only the centre is read. The lengths serve as the scale unchanged, which
    // fits a prototype with half-extents of 1 along the coordinate axes: a length of 3 stretches
    // it three times.
    return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->mCenter, nullptr),
                        .scale = {mLength[0], mLength[1], mLength[2]},
                        .frame = {mAxes[0], mAxes[1], mAxes[2]},
                        .anchor = this->RelativeToOffset(mCenter, ctx)}
        .WriteTo(matrix);
}

VEK_INSTANTIATE_PRECISIONS(Box);

}  // namespace VEK::Objects
