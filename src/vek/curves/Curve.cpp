#include "vek/curves/Curve.h"

#include "vek/primitives/APrimitiveContext.h"
#include "vek/primitives/PositionBufferBuilder.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/SimpleIndexBufferBuilder.h"

namespace VEK::Objects {
namespace {

bool SampleWithCount(const APrimitive& curve, IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                     int count, const APrimitiveContext* ctx) {
    ListOfInts counts;
    return counts.Add(count) && curve.SamplePoints(vb, ib, counts, ctx);
}

bool SampleWithOffset(const APrimitive& curve, IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                      int count, const vec3<double>& offset) {
    const auto ctx = ContextWithOffset(nullptr, offset);
    return ctx && SampleWithCount(curve, vb, ib, count, ctx.Get());
}

}  // namespace

template <class T>
int Curve<T>::mNetObjectCount = 0;

template <class T>
Curve<T>& Curve<T>::operator=(const Curve& other) {
    mSamplingCount = other.mSamplingCount;
    mInterval = other.mInterval;
    mIsFilled = other.mIsFilled;
    return *this;
}

template <class T>
EPrimitiveType Curve<T>::PrimitiveType(const APrimitiveContext*) const {
    return mIsFilled ? kTriangles : kLineStrip;
}

template <class T>
bool Curve<T>::ActiveSamplingCount(ListOfInts& counts, const APrimitiveContext* ctx) const {
    counts.Clear();
    return counts.Add(CountAtDetail(SamplingCount(), ctx));
}

template <class T>
bool Curve<T>::IsSharable() {
    const Curve* const prototype = PrimitiveCast<Curve>(SharedPrimitive(true));
    return prototype && prototype->Interval() == Interval() && APrimitive::IsSharable();
}

template <class T>
vec3<T> Curve<T>::EvaluatePosition(T, int, ListOfPoints3D<T>&) const {
    return {};
}

template <class T>
vec3<T> Curve<T>::EvaluatePosition(T) const {
    return {};
}

template <class T>
bool Curve<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                               const vec3<double>& offset) const {
    return GetSamplePoints(vb, ib, SamplingCount(), offset);
}

template <class T>
bool Curve<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int count,
                               const vec3<double>& offset) const {
    return SampleWithOffset(*this, vb, ib, count, offset);
}

template <class T>
bool Curve<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, float scale,
                               const vec3<double>& offset) const {
    return GetSamplePoints(vb, ib, ScaleCount(SamplingCount(), scale), offset);
}

template <class T>
bool Curve<T>::GetSamplePoints(int count, ListOfPoints3D<T>& points,
                               const APrimitiveContext* ctx) const {
    points.Clear();
    PositionBufferBuilder<T> vb(points);
    SimpleIndexBufferBuilder ib;
    return ctx ? SampleWithCount(*this, &vb, &ib, count, ctx)
               : SampleWithOffset(*this, &vb, &ib, count, {});
}

template <class T>
bool Curve<T>::SamplePointsInList(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                  const ListOfInts& counts, const APrimitiveContext* ctx) const {
    return SamplePoints(vb, ib, counts, ctx);
}

template <class T>
bool Curve<T>::FinishStrip(IIndexBufferBuilder* ib) {
    if (ib) ib->SetPrimitiveType(kLineStrip);
    return true;
}

VEK_INSTANTIATE_PRECISIONS(Curve);

}  // namespace VEK::Objects
