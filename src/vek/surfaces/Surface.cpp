/*
 * Gives surfaces their shared sampling steps: the `GetSamplePoints` overloads reduce counts, scale
 * and offset to one list and one context, then call the virtual `SamplePoints`. That method adds
 * the vertices and ends in `ComputeIndexBuffer`, which joins them as a grid. The list holds u
 * first and v second throughout.
 */
#include "vek/surfaces/Surface.h"

#include "vek/primitives/APrimitiveContext.h"
#include "vek/primitives/GridIndexer.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/SampleCounts.h"

namespace VEK::Objects {

// As a static of a template, this exists once for each precision, not once for all surfaces.
template <class T>
int Surface<T>::mNetObjectCount = 0;

template <class T>
EPrimitiveType Surface<T>::PrimitiveType(const APrimitiveContext* ctx) const {
    return GridPrimitiveType(ctx);
}

template <class T>
bool Surface<T>::ActiveSamplingCount(ListOfInts& counts, const APrimitiveContext* ctx) const {
    // Clearing first keeps the u count at index 0 and the v count at index 1, where sampling reads
    // them.
    counts.Clear();
    return counts.Add(CountAtDetail(SamplingCountU(), ctx)) &&
           counts.Add(CountAtDetail(SamplingCountV(), ctx));
}

template <class T>
bool Surface<T>::IsSharable() {
    if (!APrimitive::IsSharable()) return false;
    // A model matrix can move, turn and scale a prototype but not change which part of it is
    // drawn. Half a sphere therefore cannot share the mesh of a whole one, and the intervals must
    // match exactly.
    const Surface* const prototype = PrimitiveCast<Surface>(SharedPrimitive(false));
    return prototype && prototype->IntervalU() == IntervalU() &&
           prototype->IntervalV() == IntervalV();
}

template <class T>
bool Surface<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                 const vec3<double>& offset, bool leftHanded) const {
    return GetSamplePoints(vb, ib, SamplingCountU(), SamplingCountV(), offset, leftHanded);
}

template <class T>
bool Surface<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                 int countV, const vec3<double>& offset, bool leftHanded) const {
    // The context is held here until sampling returns, and sampling only borrows it.
    const auto ctx = ContextWithOffset(nullptr, offset);
    if (!ctx) return false;
    ctx->IsLeftHanded(leftHanded);
    ListOfInts counts;
    return counts.Add(countU) && counts.Add(countV) && SamplePoints(vb, ib, counts, ctx.Get());
}

template <class T>
bool Surface<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, float scale,
                                 const vec3<double>& offset, bool leftHanded) const {
    // The scale applies to both directions, so the number of vertices grows roughly with its
    // square.
    return GetSamplePoints(vb, ib, ScaleCount(SamplingCountU(), scale),
                           ScaleCount(SamplingCountV(), scale), offset, leftHanded);
}

template <class T>
vec3<T> Surface<T>::EvaluatePosition(const vec2<T>&, int, ListOfPoints3D<T>&) const {
    // For surfaces without an evaluation of their own: the origin, with the derivatives left
    // untouched.
    return {};
}

template <class T>
vec3<T> Surface<T>::EvaluatePosition(const vec2<T>&) const {
    return {};
}

template <class T>
bool Surface<T>::ComputeIndexBuffer(int columns, int rows, int base, IVertexBufferBuilder*,
                                    IIndexBufferBuilder* ib, const APrimitiveContext* ctx) const {
    // Vertices alone are a valid request, so having no index builder counts as success.
    if (!ib) return true;
    // A wire grid is made of lines even when a derived class reports another type.
    ib->SetPrimitiveType(TessellateModeOf(ctx) == kWireGrid ? kLines : PrimitiveType(ctx));
    // `base` shifts the indices past vertices already in the buffer: with base 100 and 4 columns,
    // row 2, column 1 is vertex 100 + 2 * 4 + 1 = 109.
    return GridIndexer(columns, rows, base).Write(*ib, ctx);
}

VEK_INSTANTIATE_PRECISIONS(Surface);

}  // namespace VEK::Objects
