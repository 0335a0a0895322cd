#pragma once

#include "vek/primitives/APrimitive.h"
#include "vek/primitives/ListOfPoints3D.h"
#include "vek/primitives/ParamInterval.h"

namespace VEK::Objects {

template <class T>
class ListOfCurves;

/// The base of every surface. Its parameters u and v run over [0, 1], and the two intervals select
/// what is drawn.
///
/// Unless a class says otherwise, `SamplePoints` takes the counts along u and along v, writes a
/// grid of vertices row by row, and joins them as the context's mode asks. Indices carry on from
/// the vertices that the builder already holds, so shapes can share a pair of builders. A grid of
/// no vertex, or one that the vertex builder did not keep whole, gets no index and answers false.
template <class T>
class VEK_API Surface : public APrimitive, public NetObjectCountImpl<Surface<T>> {
    VEK_IDENTITY(Surface, APrimitive)
    VEK_LIVE_COUNT()

public:
    Surface() = default;
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;

    unsigned SupportedChannels() const override { return kPositionChannel | kNormalChannel; }
    PrecisionType GetPrecision() const override { return PrecisionTrait<T>::Type(); }

    /// Lines under either wire mode, else triangles.
    EPrimitiveType PrimitiveType(const APrimitiveContext* ctx) const override;
    bool ActiveSamplingCount(ListOfInts& counts, const APrimitiveContext* ctx) const override;

    /// The prototype must also be a surface of this precision with the same intervals.
    bool IsSharable() override;

    /// The samples before the level of detail scales them; 32 each way at first.
    virtual int SamplingCountU() const { return mSamplingCountU; }
    virtual void SamplingCountU(int count) { mSamplingCountU = count; }
    virtual int SamplingCountV() const { return mSamplingCountV; }
    virtual void SamplingCountV(int count) { mSamplingCountV = count; }

protected:
    virtual void IntervalU(const ParamInterval<T>& interval) { mIntervalU = interval; }

public:
    virtual ParamInterval<T>& IntervalU() { return mIntervalU; }
    virtual ParamInterval<T> IntervalU() const { return mIntervalU; }

protected:
    virtual void IntervalV(const ParamInterval<T>& interval) { mIntervalV = interval; }

public:
    virtual ParamInterval<T>& IntervalV() { return mIntervalV; }
    virtual ParamInterval<T> IntervalV() const { return mIntervalV; }

    /// Tessellates into triangles relative to `offset`, with no level of detail: with the stored
    /// counts, the given ones, or the stored ones times `scale` rounded toward zero.
    virtual bool GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                 const vec3<double>& offset, bool leftHanded) const;
    virtual bool GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                 int countV, const vec3<double>& offset, bool leftHanded) const;
    virtual bool GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, float scale,
                                 const vec3<double>& offset, bool leftHanded) const;

    /// Adds curves that outline the surface. Each class says what `count` means to it.
    virtual void GetSampleCurves(ListOfCurves<T>& curves, int count) const = 0;

    /// The point at `uv` and, for an `order` above 0, the class's derivatives there. Zero, with the
    /// list left alone, unless a class overrides it.
    virtual vec3<T> EvaluatePosition(const vec2<T>& uv, int order,
                                     ListOfPoints3D<T>& derivatives) const;
    virtual vec3<T> EvaluatePosition(const vec2<T>& uv) const;

protected:
    ~Surface() override = default;

    /// Ends a `SamplePoints` whose vertices the builder kept: sets the type of `ib` and writes the
    /// `GridIndexer` indices of the grid whose first vertex is `base`. A null `ib` is ignored.
    /// False where `ib` refuses an index, after which it is called no more, and for a negative
    /// `base`; an override that answers false fails the `SamplePoints`. Tori and the spline
    /// surfaces write their indices by a loop of their own, which an override does not reach.
    virtual bool ComputeIndexBuffer(int columns, int rows, int base, IVertexBufferBuilder* vb,
                                    IIndexBufferBuilder* ib, const APrimitiveContext* ctx) const;

private:
    int mSamplingCountU = 32;
    int mSamplingCountV = 32;
    ParamInterval<T> mIntervalU;
    ParamInterval<T> mIntervalV;
};

VEK_EXTERN_PRECISIONS(Surface);

}  // namespace VEK::Objects
