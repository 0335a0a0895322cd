#pragma once

#include "vek/containers/ListOfInts.h"
#include "vek/core/ARefCounted.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/Identity.h"
#include "vek/core/NetObjectCount.h"
#include "vek/math/SBox3.h"
#include "vek/math/Vector.h"
#include "vek/primitives/GlobalPrimitiveSetting.h"
#include "vek/primitives/PrimitiveTypes.h"

namespace VEK::Objects {

class APrimitiveContext;
class IIndexBufferBuilder;
class IVertexBufferBuilder;
class SharedMatrix;

/// A geometric object that can write itself into a host's vertex and index builders.
///
/// To tessellate one, pass what `ActiveSamplingCount` gives to `SamplePoints`. Where `IsSharable`
/// holds, a host may instead tessellate `SharedPrimitive` once for the whole class and draw that
/// under each primitive's `RealizeModelMatrix`. A null context stands for a default one.
class VEK_API APrimitive : public ARefCounted, public NetObjectCountImpl<APrimitive> {
    VEK_IDENTITY(APrimitive, ARefCounted)
    VEK_LIVE_COUNT()

public:
    APrimitive();
    APrimitive(const APrimitive& other);
    APrimitive& operator=(const APrimitive& other);
    ~APrimitive() override;

    /// The interned key of the prototype in the `PrimitiveCache`; null for a class without one.
    virtual void Name(UString* name) { mName = name; }
    virtual UString* Name() const { return mName; }

    /// Writes the matrix that carries the vertices of the prototype `shared` onto those that this
    /// primitive writes under `ctx`. The identity, unless a class overrides it.
    virtual bool RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                                    const APrimitiveContext* ctx) const;

    /// The prototype cached under `Name()`, or null. The primitive holds on to it, and looks it up
    /// again only on a `refresh`.
    virtual APrimitive* SharedPrimitive(bool refresh);

    /// The `EVertexFormat` bits that `SamplePoints` can write.
    virtual unsigned SupportedChannels() const = 0;
    virtual PrecisionType GetPrecision() const = 0;
    virtual SBox3 BoundingBox() const = 0;

    /// Appends vertices, as floats relative to the active geometry offset, and the indices that
    /// join them. `counts` holds the samples for each parameter direction. False when there is
    /// nothing to draw (no vertex), or no room for it: the indices stop at the first that `ib`
    /// refuses, and a piece whose vertices `vb` did not all keep gets no index and ends the
    /// drawing.
    virtual bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                              const ListOfInts& counts, const APrimitiveContext* ctx) const = 0;

    /// What `SamplePoints` writes under `ctx`.
    virtual EPrimitiveType PrimitiveType(const APrimitiveContext* ctx) const = 0;

    /// Replaces `counts` by the samples to take in each parameter direction under `ctx`. False,
    /// with fewer counts, where memory runs out.
    virtual bool ActiveSamplingCount(ListOfInts& counts, const APrimitiveContext* ctx) const = 0;

    /// Whether sharing is allowed and the cache holds a prototype now.
    virtual bool IsSharable();
    virtual void SetSharable(bool sharable) { mIsSharable = sharable; }

    /// A point on or near the primitive. Vertices are relative to it, so that they keep their
    /// precision as floats however far from the origin the primitive lies.
    virtual vec3<double> GeometryOffset() const { return {}; }

    /// Whether the sampling counts ignore the context's level of detail.
    bool IsFixedSamplingCount() const { return mIsFixedSamplingCount; }
    void IsFixedSamplingCount(bool fixed) { mIsFixedSamplingCount = fixed; }

protected:
    /// The context's offset where it overrides, else `GeometryOffset()`.
    virtual vec3<double> ActiveGeometryOffset(const APrimitiveContext* ctx) const;

    /// Where `point` lies among the vertices that are written under `ctx`.
    template <class T>
    vec3<double> RelativeToOffset(const vec3<T>& point, const APrimitiveContext* ctx) const {
        return vec3<double>(point) - ActiveGeometryOffset(ctx);
    }

    /// A stored sampling count at the context's level of detail, unless the counts are fixed.
    int CountAtDetail(int count, const APrimitiveContext* ctx) const;

private:
    UString* mName = nullptr;
    AutoPtr<APrimitive> mSharedPrimitive;
    bool mIsSharable = GlobalPrimitiveSetting::IsSharableMode();
    bool mIsFixedSamplingCount = GlobalPrimitiveSetting::IsFixedSamplingCount();
};

/// `primitive` as a `Shape`, or null when it is null or does not answer for that class.
template <class Shape>
const Shape* PrimitiveCast(const APrimitive* primitive) {
    if (!primitive) return nullptr;
    void* const found = const_cast<APrimitive*>(primitive)->GetInterface(Shape::InterfaceID());
    return static_cast<const Shape*>(found);
}

}  // namespace VEK::Objects
