/*
 * Fits a shared unit shape between a start and an end point and writes its pieces into the
 * caller's vertex and index builders. The constructors borrow the shape from the table of their
 * precision, which keeps owning it. Drawing and the connection point both go through Place, which
 * brings the cached matrix up to date before using it, so a setter need only mark the matrix
 * dirty.
 */
#include "vek/markers/ArrowHead2D.h"

#include <algorithm>
#include <cmath>

#include "vek/memory/Lasting.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

template <class T>
constinit detail::Lasting<ArrowHead2DRawTable<T>> shapes;

}  // namespace

template <class T>
constinit ArrowHead2DRawTable<T>& ArrowHead2D<T>::mTable = shapes<T>.value;

template <class T>
int ArrowHead2D<T>::mNetObjectCount = 0;

template <class T>
ArrowHead2D<T>::ArrowHead2D(const vec3<T>& startPoint, const vec3<T>& endPoint,
                            const vec3<T>& normal, EArrowType type)
    : mShape(mTable.Acquire(type)), mStartPoint(startPoint), mEndPoint(endPoint), mNormal(normal) {}

template <class T>
ArrowHead2D<T>::ArrowHead2D(const vec3<T>& startPoint, const vec3<T>& endPoint,
                            const vec3<T>& normal, int tableIndex)
    : ArrowHead2D(startPoint, endPoint, normal, ArrowUndefined) {
    // The delegated constructor looked up ArrowUndefined, which gives null, so the shape is set
    // here by slot.
    mShape = mTable.Acquire(tableIndex);
}

template <class T>
vec3<T> ArrowHead2D<T>::ConnectionPoint() const {
    return mShape ? Place(mShape->ConnectionPoint()) : mStartPoint;
}

template <class T>
SBox3 ArrowHead2D<T>::BoundingBox() const {
    const vec3<double> ends[] = {vec3<double>(mStartPoint), vec3<double>(mEndPoint)};
    SBox3 box;
    box.IncludePoints(2, ends);
    return box;
}

template <class T>
void ArrowHead2D<T>::Acquire(const _ArrayList<IVertexBufferBuilder*>& vertexBuilders,
                             const _ArrayList<IIndexBufferBuilder*>& indexBuilders) const {
    if (!mShape) return;
    const auto& pieces = mShape->ListOfBuffers();
    // Surplus pieces or builders are ignored: 1 piece with 3 builders of both kinds writes 1
    // piece.
    const int count = std::min({pieces.Count(), vertexBuilders.Count(), indexBuilders.Count()});
    for (int i = 0; i < count; ++i) {
        const bool isWritable = vertexBuilders[i] && indexBuilders[i];
        if (isWritable && !Write(*pieces[i], *vertexBuilders[i], *indexBuilders[i])) return;
    }
}

template <class T>
int ArrowHead2D<T>::BufferCount() const {
    return mShape ? mShape->ListOfBuffers().Count() : 0;
}

template <class T>
void ArrowHead2D<T>::CalcSRMat() const {
    if (!mIsDirty) return;
    // One unit of the shape is as long as the axis, which so needs no normalising.
    const vec3<T> axis = mEndPoint - mStartPoint;
    const vec3<T> normal = NormalizeVec3(mNormal);
    // These are the images of the shape's x, y and z units. With start (1,1,0), end (1,3,0) and
    // normal (0,0,1) they are (0,2,0), (-2,0,0) and (0,0,2), so corner (0.5,0.5,0) lands on
    // (0,2,0). The head has its full width when the normal is perpendicular to the axis.
    mScaleRotate = {axis, cross(normal, axis), std::hypot(axis.x, axis.y, axis.z) * normal};
    mIsDirty = false;
}

template <class T>
vec3<T> ArrowHead2D<T>::Place(const vec3<T>& shapePoint) const {
    CalcSRMat();
    return mScaleRotate * shapePoint + mStartPoint;
}

template <class T>
bool ArrowHead2D<T>::Write(const Piece& piece, IVertexBufferBuilder& vb,
                           IIndexBufferBuilder& ib) const {
    const VertexWriter out(vb, {});
    for (const vec3<T>& point : *piece.points) out.Add(Place(point), mNormal);
    // A host's piece without points has no vertex to lose, and the pieces after it are written.
    if (piece.points->Count() > 0 && !out.IsWhole()) return false;
    if (piece.indices) {
        for (const int index : *piece.indices) {
            if (!ib.AddIndex(index)) return false;
        }
    }
    // Set after the last index, so a piece that breaks off leaves the builder's type untouched.
    ib.SetPrimitiveType(piece.primitiveType);
    return true;
}

VEK_INSTANTIATE_PRECISIONS(ArrowHead2D);

}  // namespace VEK::Objects
