/*
 * Makes a curve out of straight pieces, for drawing and for evaluation. Both go through a `Chain`,
 * a view of the polyline's own points that may add a closing piece, so it must not outlive the
 * call. `Locate` turns a parameter into a `Place` on that chain, and `PointAt` turns the place
 * into a position. Sampling writes the place where the interval starts, the points passed on the
 * way, and the place where it ends.
 */
#include "vek/curves/Polyline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "vek/core/ObjModel.h"
#include "vek/math/Constants.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

/// Numbers the floats in their order, modulo 2^32, with both zeros at 0.
std::uint32_t Rank(float value) {
    constexpr std::uint32_t kSignBit = 1u << 31;
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // The bits of positive floats rise with their value, but those of negative floats rise away
    // from zero, so these are mirrored. The negative float nearest zero gets 2^32 - 1, one step
    // below 0.
    return bits & kSignBit ? kSignBit - bits : bits;
}

template <class T>
bool EndsMeet(const ListOfPoints3D<T>& points) {
    // The comparison is made in float even for double points, so ends that differ by less than a
    // float can show still meet.
    const vec3<float> first(points[0]), last(points[points.Count() - 1]);
    return all(componentwise(NearlyEqualUlps, first, last));
}

/// A place on a chain: `fraction` of the way from the point `index` to the next.
template <class T>
struct Place {
    int index = 0;
    T fraction = 0;

    bool IsOnPoint() const { return fraction < kTolerance; }
};

/// A view of one or more points, followed by the first once more where it `closes`.
template <class T>
class Chain {
public:
    Chain(const ListOfPoints3D<T>& points, bool closes)
        : mPoints(points), mPieces(closes ? points.Count() : points.Count() - 1) {}

    const vec3<T>& operator[](int index) const {
        return mPoints.Data()[index < mPoints.Count() ? index : 0];
    }

    /// NaN counts as the start.
    Place<T> Locate(T t) const {
        if (!(t > 0)) return {};
        const T position = t * static_cast<T>(mPieces);  // NaN for infinity and no pieces
        // From 1 up the place is the end itself, with nothing left over. In a closed chain of four
        // points, 0.625 gives position 2.5, so index 2 and fraction 0.5, while 1 gives index 4,
        // which `operator[]` maps to the first point.
        if (!(position < static_cast<T>(mPieces))) return {mPieces, 0};
        const T whole = std::floor(position);
        return {static_cast<int>(whole), position - whole};
    }

    vec3<T> PointAt(const Place<T>& place) const {
        const vec3<T>& from = (*this)[place.index];
        return place.IsOnPoint() ? from : lerp(from, (*this)[place.index + 1], place.fraction);
    }

private:
    const ListOfPoints3D<T>& mPoints;
    int mPieces;
};

}  // namespace

bool NearlyEqualUlps(float a, float b) {
    constexpr std::uint32_t kMaxUlps = 8;
    // Both differences wrap, and the smaller one is the distance. Ranks 1 and 2^32 - 1 differ by 2
    // one way and by 2^32 - 2 the other, so they are 2 apart.
    return std::min(Rank(a) - Rank(b), Rank(b) - Rank(a)) <= kMaxUlps;
}

// Assigning a point list takes all of its points or none, which constructing from one does not.

template <class T>
Polyline<T>::Polyline(const ListOfPoints3D<T>& points, bool closed) : mIsClosed(closed) {
    mPoints = points;
}

template <class T>
Polyline<T>::Polyline(const Polyline& other) : Curve<T>(other), mIsClosed(other.mIsClosed) {
    mPoints = other.mPoints;
}

template <class T>
void Polyline<T>::Fillable(bool fill) {
    if (fill && !mIsClosed) return ObjModel::Error(L"Cannot fill opened polyline.");
    Curve<T>::Fillable(fill);
}

template <class T>
SBox3 Polyline<T>::BoundingBox() const {
    SBox3 box;
    box.IncludePoints(mPoints.Count(), mPoints.Data());
    return box;
}

template <class T>
bool Polyline<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts&,
                               const APrimitiveContext* ctx) const {
    // `EndsMeet` and the chain both read a first point, so an empty polyline has to leave here.
    if (!vb || mPoints.Count() == 0) return false;

    const Chain chain(mPoints, mIsClosed && !EndsMeet(mPoints));
    const Place<T> start = chain.Locate(this->Interval().Lower());
    const Place<T> end = chain.Locate(this->Interval().Upper());
    // An end that falls on a point is written by `PointAt`, so the loop must stop one point
    // earlier. With five open points and the interval from 0.125 to 0.75, the places are 0.5 and
    // 3, and the strip is 0.5, 1, 2, 3.
    const int lastBeforeEnd = end.fraction > 0 ? end.index : end.index - 1;

    const PositionWriter out(*vb, this->ActiveGeometryOffset(ctx));
    out.Add(chain.PointAt(start));
    for (int index = start.index; index < lastBeforeEnd; ++index) out.Add(chain[index + 1]);
    out.Add(chain.PointAt(end));
    return out.IsWhole() && this->FinishStrip(ib);
}

template <class T>
vec3<double> Polyline<T>::GeometryOffset() const {
    return mPoints.Count() > 0 ? vec3<double>(mPoints[0]) : vec3<double>();
}

template <class T>
vec3<T> Polyline<T>::EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const {
    if (mPoints.Count() == 0) return {};

    const Chain chain(mPoints, mIsClosed && mPoints.Count() > 1);
    const Place<T> place = chain.Locate(t);
    // On a point the direction may jump between pieces, so no difference is given there. Elsewhere
    // it is the derivative by `fraction`, not by `t`.
    if (order > 0 && !place.IsOnPoint()) {
        derivatives.Clear();
        derivatives.Add(chain[place.index + 1] - chain[place.index]);
    }
    return chain.PointAt(place);
}

template <class T>
vec3<T> Polyline<T>::EvaluatePosition(T t) const {
    ListOfPoints3D<T> none;
    // The qualified call bypasses virtual dispatch, and order 0 leaves the list untouched.
    return Polyline::EvaluatePosition(t, 0, none);
}

VEK_INSTANTIATE_PRECISIONS(Polyline);
template class _ListBase<Polyline<float>*, RefCountedLifetime<Polyline<float>*>>;
template class _ListBase<Polyline<double>*, RefCountedLifetime<Polyline<double>*>>;
template class _ArrayList<Polyline<float>*, RefCountedLifetime<Polyline<float>*>>;
template class _ArrayList<Polyline<double>*, RefCountedLifetime<Polyline<double>*>>;
VEK_INSTANTIATE_PRECISIONS(ListOfPolylines);

}  // namespace VEK::Objects
