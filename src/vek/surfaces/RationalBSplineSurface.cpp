/*
 * Adds weights to a B-spline surface and decides who computes the sum that positions are divided
 * by. Normally the base class blends the weights itself; when `SumRationalBasis` is overridden,
 * `SlotSum` carries that virtual call into the base's evaluation and sampling. Both routes read
 * the same `mWeights`, stored in the order of the control points.
 */
#include "vek/surfaces/RationalBSplineSurface.h"

#include "vek/surfaces/detail/TensorPatch.h"

namespace VEK::Objects {

/// The weight sum of a surface as its virtual slot gives it.
template <class T>
class RationalBSplineSurface<T>::SlotSum final : public detail::WeightSum<T> {
public:
    explicit SlotSum(const RationalBSplineSurface& surface) : mSurface(surface) {}

    T operator()(const T* basisU, const T* basisV) const override {
        return mSurface.SumRationalBasis(mSurface.mWeights.data(), basisU, basisV,
                                         mSurface.mU.count, mSurface.mV.count);
    }

private:
    // Not owned: the surface must outlive this object, which is why it is only created for the
    // length of one call.
    const RationalBSplineSurface& mSurface;
};

template <class T>
RationalBSplineSurface<T>::RationalBSplineSurface(int degreeU, int degreeV, const vec4<T>* points,
                                                  int countU, int countV, EBSplineType type)
    : RationalBSplineSurface(degreeU, degreeV, nullptr, nullptr, countU, countV, type) {
    // The delegated constructor has already made the arrays, with weights of 1. They must be
    // checked before they are written, since memory may not have been found; null points leave
    // them as they are.
    if (!points || !RationalBSplineSurface::HasArrays()) return;
    for (size_t i = 0; i < mWeights.size(); ++i) {
        this->mControlPoints[i] = points[i].xyz();
        mWeights[i] = points[i].w;
    }
}

template <class T>
RationalBSplineSurface<T>::RationalBSplineSurface(int degreeU, int degreeV, const vec3<T>* points,
                                                  const T* weights, int countU, int countV,
                                                  EBSplineType type)
    : BSplineSurface<T>(degreeU, degreeV, points, countU, countV, type),
      mWeights(detail::CopyOf(weights, detail::NetSize(countU, countV), T(1))) {}

// Basis values count from 1 but weights from 0, with `countV` weights in a row for each step along
// u. For `countV` 4, i = 2 and j = 3 read weight (2 - 1) * 4 + 3 - 1 = 6.
template <class T>
T RationalBSplineSurface<T>::SumRationalBasis(const T* weights, const T* basisU, const T* basisV,
                                              int countU, int countV) const {
    if (!weights || !basisU || !basisV) return 0;
    T sum = 0;
    for (i64 i = 1; i <= countU; ++i) {
        // A basis function is zero outside its few knot spans, so most rows of a large net drop
        // out here.
        if (basisU[i] == 0) continue;
        for (i64 j = 1; j <= countV; ++j) {
            if (basisV[j] != 0) sum += basisU[i] * weights[(i - 1) * countV + j - 1] * basisV[j];
        }
    }
    return sum;
}

template <class T>
vec3<T> RationalBSplineSurface<T>::Position(T u, T v) const {
    if (!SumsThroughOverride()) return BSplineSurface<T>::Position(u, v);
    return this->PositionDividedBy(SlotSum(*this), u, v);
}

template <class T>
bool RationalBSplineSurface<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                             const ListOfInts& counts,
                                             const APrimitiveContext* ctx) const {
    if (!SumsThroughOverride()) return BSplineSurface<T>::SamplePoints(vb, ib, counts, ctx);
    // Has to stay alive until sampling returns, as only its address is passed on.
    const SlotSum sum(*this);
    return this->SampleDividedBy(&sum, vb, ib, counts, ctx);
}

template <class T>
bool RationalBSplineSurface<T>::SumsThroughOverride() const {
#if defined(__GNUC__) && !defined(__clang__)
    // GCC gives the address that a virtual call would reach. A host executable built without
    // position independence sees another address for this class's own body, and only loses the
    // shortcut.
    using Sum = T (*)(const RationalBSplineSurface*, const T*, const T*, const T*, int, int);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    // The first address is looked up through the object, the second names this class's own body;
    // they differ when a derived class has replaced it.
    const bool overridden =
        reinterpret_cast<Sum>(this->*(&RationalBSplineSurface::SumRationalBasis)) !=
        reinterpret_cast<Sum>(&RationalBSplineSurface::SumRationalBasis);
#pragma GCC diagnostic pop
#else
    // Without that lookup the virtual call is made every time, which costs speed but still reaches
    // the right body.
    const bool overridden = true;
#endif
    // A polynomial NURBS surface has no weights to blend.
    return overridden && !mWeights.empty();
}

VEK_INSTANTIATE_PRECISIONS(RationalBSplineSurface);

}  // namespace VEK::Objects
