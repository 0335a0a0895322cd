#include "vek/curves/ListOfCurves.h"

#include <algorithm>
#include <cmath>

#include "vek/primitives/APrimitiveContext.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/IVertexBufferBuilder.h"
#include "vek/primitives/detail/WatchedBuilders.h"

namespace VEK::Objects {
namespace {

constexpr int kSamplesForLines = 32;

/// Narrows an interval to the part between two fractions of its length, for as long as it lives.
template <class T>
class NarrowedInterval {
public:
    NarrowedInterval(ParamInterval<T>& interval, T from, T to)
        : mInterval(interval), mWhole(interval) {
        interval.LowerUpper(std::lerp(mWhole.Lower(), mWhole.Upper(), from),
                            std::lerp(mWhole.Lower(), mWhole.Upper(), to));
    }
    ~NarrowedInterval() { mInterval = mWhole; }

    NarrowedInterval(const NarrowedInterval&) = delete;
    NarrowedInterval& operator=(const NarrowedInterval&) = delete;

private:
    ParamInterval<T>& mInterval;
    const ParamInterval<T> mWhole;
};

/// Writes the index pairs that draw the vertices [first, end) as `type` does without indices. False
/// at the first pair that `ib` refuses.
bool AddPairs(IIndexBufferBuilder& ib, EPrimitiveType type, int first, int end) {
    if (type != kLineStrip && type != kLines) return true;
    const int stride = type == kLines ? 2 : 1;
    for (int vertex = first; vertex < end - 1; vertex += stride) {
        const unsigned from = vertex;
        const unsigned pair[] = {from, from + 1};
        if (!ib.AddIndices(0, 2, pair, 0)) return false;
    }
    return true;
}

/// Appends both indices or neither.
bool AddPair(ListOfInts& indices, int from, int to) {
    if (!indices.Add(from)) return false;
    if (indices.Add(to)) return true;
    indices.RemoveAt(indices.Count() - 1);
    return false;
}

}  // namespace

template class _ListBase<Curve<float>*, RefCountedLifetime<Curve<float>*>>;
template class _ListBase<Curve<double>*, RefCountedLifetime<Curve<double>*>>;
template class _ArrayList<Curve<float>*, RefCountedLifetime<Curve<float>*>>;
template class _ArrayList<Curve<double>*, RefCountedLifetime<Curve<double>*>>;

template <class T>
ListOfCurves<T>& ListOfCurves<T>::operator=(const ListOfCurves& other) {
    // `other` may be a member that only this list keeps alive, so it is read before any is let go.
    if (this != &other) List(other).Swap(*this);
    return *this;
}

template <class T>
SBox3 ListOfCurves<T>::BoundingBox() const {
    SBox3 box;
    for (const Curve<T>* member : *this) {
        if (member) box.IncludeBox(member->BoundingBox());
    }
    return box;
}

template <class T>
bool ListOfCurves<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                   const ListOfInts&, const APrimitiveContext* ctx) const {
    if (!vb || !ib) return false;

    AutoPtr<APrimitiveContext> centered;
    if (!ctx || !ctx->IsOverrideOffset()) {
        centered = ContextWithOffset(ctx, GeometryOffset());
        if (!centered) return false;
        ctx = centered.Get();
    }

    // Along the chain, member k runs from k to k + 1.
    const T start = static_cast<T>(this->Count()) * this->Interval().Lower();
    const T end = static_cast<T>(this->Count()) * this->Interval().Upper();
    ListOfInts counts;
    for (int k = 0; k < this->Count(); ++k) {
        const T from = start - static_cast<T>(k);
        const T to = end - static_cast<T>(k);
        Curve<T>* const member = this->Data()[k];
        const bool isDrawn = member && from < 1 && to > 0;
        if (!isDrawn) continue;

        const NarrowedInterval part(member->Interval(), std::max<T>(from, 0), std::min<T>(to, 1));
        if (!SampleAsLines(*member, *vb, *ib, counts, ctx)) return false;
    }
    return true;
}

template <class T>
bool ListOfCurves<T>::SampleAsLines(const Curve<T>& member, IVertexBufferBuilder& vb,
                                    IIndexBufferBuilder& ib, ListOfInts& counts,
                                    const APrimitiveContext* ctx) {
    const int firstVertex = vb.VertexCount();
    const int indicesBefore = ib.IndexCount();
    if (!member.ActiveSamplingCount(counts, ctx)) return false;
    // A member answers false also where it has nothing to draw, so what breaks is watched for.
    detail::WatchedBuilders watched(&vb, &ib);
    member.SamplePointsInList(watched.Vertices(), watched.Indices(), counts, ctx);
    if (watched.IsBroken()) return false;
    if (ib.IndexCount() > indicesBefore) return true;

    // A list inside this one has joined its own members, and where it wrote no index none of them
    // had two vertices: pairing its vertices would join one member to the next.
    const bool isList = dynamic_cast<const ListOfCurves*>(&member) != nullptr;
    if (!isList && !AddPairs(ib, member.PrimitiveType(ctx), firstVertex, vb.VertexCount())) {
        return false;
    }
    ib.SetPrimitiveType(kLines);
    return true;
}

template <class T>
bool ListOfCurves<T>::GetSampleLines(ListOfPoints3D<T>& points, ListOfInts& indices) const {
    const int pointCount = points.Count();
    const int indexCount = indices.Count();
    const auto takeBack = [&] {
        points.SetCount(pointCount);
        indices.SetCount(indexCount);
        return false;
    };
    try {
        ListOfPoints3D<T> samples(kSamplesForLines);
        for (const Curve<T>* member : *this) {
            if (!member) continue;
            member->GetSamplePoints(kSamplesForLines, samples, nullptr);
            for (int i = 0; i < samples.Count(); ++i) {
                const int index = points.Count();
                if (!points.Add(samples[i])) return takeBack();
                if (i > 0 && !AddPair(indices, index - 1, index)) return takeBack();
            }
        }
    } catch (...) {
        takeBack();
        throw;
    }
    return true;
}

VEK_INSTANTIATE_PRECISIONS(ListOfCurves);

}  // namespace VEK::Objects
