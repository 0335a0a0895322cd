#pragma once

#include <span>

#include "vek/containers/ArrayList.h"
#include "vek/containers/ListOfInts.h"
#include "vek/math/Vector.h"
#include "vek/memory/HeapOperators.h"
#include "vek/memory/New.h"
#include "vek/platform/Export.h"
#include "vek/primitives/ListOfPoints3D.h"
#include "vek/primitives/PrimitiveTypes.h"
#include "vek/threads/RecursiveMutex.h"

namespace VEK::Objects {

/// The style of a flat arrow head. A blank one is the outline of its filled counterpart.
enum EArrowType : int {
    ArrowUndefined = -1,
    ArrowNone = 0,     ///< a plain line
    ClosedFilled = 1,  ///< a triangle
    ClosedBlank = 2,
    Dot = 3,
    DotBlank = 4,
    Open = 5,     ///< a chevron that opens by 45 degrees
    Open90 = 6,   ///< by 90 degrees
    Open30 = 7,   ///< by 30 degrees, and twice as long as those
    Oblique = 8,  ///< a stroke through the tip
    DiamondFilled = 9,
    DiamondBlank = 10,
    BoxFilled = 11,
    BoxBlank = 12,
    ArrowCustom = 13  ///< a shape that the host supplies
};

/// The unit shape of one style: it lies in the plane z = 0, with its tip at the origin, and extends
/// toward +x. It is built on first use, on whichever thread. When memory runs out it has no
/// pieces, and the next use tries again.
///
/// For a shape of your own, override `ConstructByType` or a generator, call `AddBuffer` and set
/// `mConnectionPoint` in it, and hand the shape to `ArrowHead2DRawTable::Add`.
template <class T>
class VEK_API ArrowHead2DRaw : public HeapOperators {
public:
    /// One drawable piece of a shape.
    struct _ArrowHead2DDataBuffer {
        Owned<ListOfPoints3D<T>> points;
        Owned<ListOfInts> indices;  ///< null when the points are drawn in their stored order
        EPrimitiveType primitiveType = kLineStrip;
    };

    using BufferList = _ArrayList<_ArrowHead2DDataBuffer*>;

    explicit ArrowHead2DRaw(EArrowType type) : mType(type) {}

    /// A copy has pieces of its own. Without memory for all of them it is left unbuilt.
    ArrowHead2DRaw(const ArrowHead2DRaw& other);
    ArrowHead2DRaw& operator=(const ArrowHead2DRaw& other);
    virtual ~ArrowHead2DRaw();

    EArrowType ArrowType() const { return mType; }

    /// Where the line meets the head.
    vec3<T> ConnectionPoint();

    /// The pieces, which stay the shape's own.
    const BufferList& ListOfBuffers();

protected:
    /// Calls the generator of the shape's style; a type that is not built in has none.
    virtual void ConstructByType();

    // Each generator adds one piece and sets the connection point.
    virtual void ConstructClosedFilled() { ConstructStyle(ClosedFilled); }
    virtual void ConstructClosedBlank() { ConstructStyle(ClosedBlank); }
    virtual void ConstructDot() { ConstructStyle(Dot); }
    virtual void ConstructDotBlank() { ConstructStyle(DotBlank); }
    virtual void ConstructDiamondBlank() { ConstructStyle(DiamondBlank); }
    virtual void ConstructDiamondFilled() { ConstructStyle(DiamondFilled); }
    virtual void ConstructOpen() { ConstructStyle(Open); }
    virtual void ConstructOpen90() { ConstructStyle(Open90); }
    virtual void ConstructOpen30() { ConstructStyle(Open30); }
    virtual void ConstructOblique() { ConstructStyle(Oblique); }
    virtual void ConstructBoxFilled() { ConstructStyle(BoxFilled); }
    virtual void ConstructBoxBlank() { ConstructStyle(BoxBlank); }
    virtual void ConstructArrowNone() { ConstructStyle(ArrowNone); }

    /// Adds a piece with copies of `points` and `indices` to the shape that is being built.
    void AddBuffer(EPrimitiveType primitiveType, std::span<const vec3<T>> points,
                   std::span<const int> indices = {});

    vec3<T> mConnectionPoint;

private:
    void BuildOnce();
    void BuildWhole(auto addBuffers);
    void Unbuild();
    void ConstructStyle(EArrowType type);

    EArrowType mType;
    BufferList mBuffers;
    bool mIsBuilt = false;
    mutable Threads::RecursiveMutex mMutex;  ///< a generator may ask the shape what it has so far
};

VEK_EXTERN_PRECISIONS(ArrowHead2DRaw);

extern template class _ListBase<ArrowHead2DRaw<float>*>;
extern template class _ListBase<ArrowHead2DRaw<double>*>;
extern template class _ArrayList<ArrowHead2DRaw<float>*>;
extern template class _ArrayList<ArrowHead2DRaw<double>*>;

extern template class _ListBase<ArrowHead2DRaw<float>::_ArrowHead2DDataBuffer*>;
extern template class _ListBase<ArrowHead2DRaw<double>::_ArrowHead2DDataBuffer*>;
extern template class _ArrayList<ArrowHead2DRaw<float>::_ArrowHead2DDataBuffer*>;
extern template class _ArrayList<ArrowHead2DRaw<double>::_ArrowHead2DDataBuffer*>;

}  // namespace VEK::Objects
