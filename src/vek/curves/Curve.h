#pragma once

#include "vek/primitives/APrimitive.h"
#include "vek/primitives/ListOfPoints3D.h"
#include "vek/primitives/ParamInterval.h"

namespace VEK::Objects {

template <class T>
class ListOfCurves;

/// The base of every curve. Its parameter runs over [0, 1], and `Interval` selects what is drawn.
///
/// Unless a class says otherwise, `SamplePoints` writes as many positions as the first count says,
/// from the interval's lower end to its upper, and no indices; then it sets the type of the index
/// builder, if there is one, to a line strip. It answers false, with no type set, where it wrote no
/// position or the vertex builder did not keep each one.
template <class T>
class VEK_API Curve : public APrimitive, public NetObjectCountImpl<Curve<T>> {
    VEK_IDENTITY(Curve, APrimitive)
    VEK_LIVE_COUNT()

public:
    Curve() = default;
    Curve(const Curve&) = default;
    /// Copies the count, the interval and the fill flag. The target keeps its name and sharing.
    Curve& operator=(const Curve& other);

    unsigned SupportedChannels() const override { return kPositionChannel; }
    PrecisionType GetPrecision() const override { return PrecisionTrait<T>::Type(); }

    /// Triangles for a filled curve, whose outline the host fills; else a line strip.
    EPrimitiveType PrimitiveType(const APrimitiveContext* ctx) const override;
    bool ActiveSamplingCount(ListOfInts& counts, const APrimitiveContext* ctx) const override;

    /// The prototype must also be a curve of this precision with the same interval.
    bool IsSharable() override;

    /// The samples before the level of detail scales them; 64 at first.
    virtual int SamplingCount() const { return mSamplingCount; }
    virtual void SamplingCount(int count) { mSamplingCount = count; }

protected:
    virtual void Interval(const ParamInterval<T>& interval) { mInterval = interval; }

public:
    virtual ParamInterval<T>& Interval() { return mInterval; }
    virtual ParamInterval<T> Interval() const { return mInterval; }

    virtual void Fillable(bool fill) { mIsFilled = fill; }
    virtual bool Fillable() const { return mIsFilled; }

    /// The point at `t` and, for an `order` above 0, the class's derivatives there. Zero, with the
    /// list left alone, unless a class overrides it.
    virtual vec3<T> EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const;
    virtual vec3<T> EvaluatePosition(T t) const;

    /// Tessellates relative to `offset`, with no level of detail: `SamplingCount` samples, `count`
    /// of them, or `SamplingCount` times `scale` rounded toward zero.
    virtual bool GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                 const vec3<double>& offset) const;
    virtual bool GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int count,
                                 const vec3<double>& offset) const;
    virtual bool GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, float scale,
                                 const vec3<double>& offset) const;

    /// Replaces `points` by `count` samples, which have passed through float. They are relative to
    /// the active offset under `ctx`, and absolute without a context.
    virtual bool GetSamplePoints(int count, ListOfPoints3D<T>& points,
                                 const APrimitiveContext* ctx) const;

    virtual EVertexFormat SamplePointChannels() const { return kPositionChannel; }

protected:
    ~Curve() override = default;

    /// How a `ListOfCurves` draws a member: `ctx` overrides the offset with the list's origin. A
    /// class whose `SamplePoints` ignores the offset overrides this to honour it.
    virtual bool SamplePointsInList(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                    const ListOfInts& counts, const APrimitiveContext* ctx) const;

    /// Ends a `SamplePoints` whose positions the builder kept: sets the type of `ib`, unless it is
    /// null, and answers true.
    static bool FinishStrip(IIndexBufferBuilder* ib);

private:
    friend class ListOfCurves<T>;

    int mSamplingCount = 64;
    ParamInterval<T> mInterval;
    bool mIsFilled = false;
};

VEK_EXTERN_PRECISIONS(Curve);

}  // namespace VEK::Objects
