#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/core/ARefCounted.h"
#include "vek/core/Identity.h"
#include "vek/core/NetObjectCount.h"
#include "vek/markers/ArrowHead2DRaw.h"
#include "vek/markers/ArrowHead2DRawTable.h"
#include "vek/math/Matrix.h"
#include "vek/math/SBox3.h"
#include "vek/math/Vector.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/IVertexBufferBuilder.h"

namespace VEK::Objects {

/// The flat marker at the end of a line: a shared unit shape with its tip on the start point and
/// its back on the end point, in the plane of the normal.
///
/// Even the const members of a head are for one thread at a time. Different heads never race,
/// whatever shape they share.
template <class T>
class VEK_API ArrowHead2D : public ARefCounted, public NetObjectCountImpl<ArrowHead2D<T>> {
    VEK_IDENTITY(ArrowHead2D, ARefCounted)
    VEK_LIVE_COUNT()

public:
    /// Where the table gives no shape for the style or the slot, the head draws nothing.
    ArrowHead2D(const vec3<T>& startPoint, const vec3<T>& endPoint, const vec3<T>& normal,
                EArrowType type);
    ArrowHead2D(const vec3<T>& startPoint, const vec3<T>& endPoint, const vec3<T>& normal,
                int tableIndex);
    ArrowHead2D(const ArrowHead2D&) = default;
    ArrowHead2D& operator=(const ArrowHead2D&) = default;

    vec3<T> StartPoint() const { return mStartPoint; }
    void StartPoint(const vec3<T>& point) { Change(mStartPoint, point); }

    vec3<T> EndPoint() const { return mEndPoint; }
    void EndPoint(const vec3<T>& point) { Change(mEndPoint, point); }

    /// Kept, and written to the vertices, at the length it is given.
    vec3<T> Normal() const { return mNormal; }
    void Normal(const vec3<T>& normal) { Change(mNormal, normal); }

    /// `ArrowUndefined` without a shape.
    EArrowType ArrowType() const { return mShape ? mShape->ArrowType() : ArrowUndefined; }

    /// Where the line meets the head; the start point without a shape.
    vec3<T> ConnectionPoint() const;

    /// Of the start and the end point alone: the head's width is not in it.
    virtual SBox3 BoundingBox() const;

    /// Writes piece i into the two builders at i, and skips a piece that lacks either. Positions
    /// are absolute. Indices count from the piece's first vertex, whatever the builder holds. At
    /// the first index that a builder refuses the writing stops, and no piece after it is written;
    /// so too at a piece whose vertices its builder did not all keep, which gets no index.
    virtual void Acquire(const _ArrayList<IVertexBufferBuilder*>& vertexBuilders,
                         const _ArrayList<IIndexBufferBuilder*>& indexBuilders) const;

    /// The number of pieces: 1 for every built-in style.
    virtual int BufferCount() const;

protected:
    ~ArrowHead2D() override = default;

    /// Brings the matrix that scales and turns the shape up to date.
    void CalcSRMat() const;

    /// The shapes of this precision. The table is there before any static constructor runs and is
    /// never destroyed, so a host's statics may use it to the very end.
    static ArrowHead2DRawTable<T>& mTable;

private:
    using Piece = typename ArrowHead2DRaw<T>::_ArrowHead2DDataBuffer;

    void Change(vec3<T>& field, const vec3<T>& value) {
        field = value;
        mIsDirty = true;
    }

    vec3<T> Place(const vec3<T>& shapePoint) const;
    /// False where `vb` did not keep each vertex, and then no index is written, or where `ib`
    /// refuses an index, after which it is called no more.
    bool Write(const Piece& piece, IVertexBufferBuilder& vb, IIndexBufferBuilder& ib) const;

    mutable bool mIsDirty = true;
    ArrowHead2DRaw<T>* mShape;
    mutable mat3<T> mScaleRotate;
    vec3<T> mStartPoint;
    vec3<T> mEndPoint;
    vec3<T> mNormal;
};

VEK_EXTERN_PRECISIONS(ArrowHead2D);

}  // namespace VEK::Objects
