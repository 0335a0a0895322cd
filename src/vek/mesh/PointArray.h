#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/mesh/Point.h"
#include "vek/mesh/PointPrimitive.h"

namespace VEK::Objects {

extern template class _ListBase<Point<float>>;
extern template class _ListBase<Point<double>>;
extern template class _ArrayList<Point<float>>;
extern template class _ArrayList<Point<double>>;

/// A list of points that is itself one primitive. It holds them by value, so each of its slots,
/// also past the count, is a live `Point`.
template <class T>
class VEK_API PointArray : public detail::PointPrimitive<T>,
                           public _ArrayList<Point<T>>,
                           public NetObjectCountImpl<PointArray<T>> {
    VEK_IDENTITY(PointArray, APrimitive)
    VEK_LIVE_COUNT()

public:
    PointArray() = default;
    PointArray(const PointArray&) = default;
    PointArray& operator=(const PointArray&) = default;
    ~PointArray() override = default;

    /// False when the list cannot grow.
    bool AddPoint(const vec3<T>& position) { return this->Add(Point<T>(position)); }
    bool AddPoint(T x, T y, T z) { return AddPoint({x, y, z}); }

    /// Stops, with false, at the first that cannot be added. Null and a count below 1 add nothing.
    bool AddPoints(int count, const vec3<T>* positions);

    SBox3 BoundingBox() const override;

    /// The first point; the origin while there is none.
    vec3<double> GeometryOffset() const override;

    /// A `PointArray` with this one's name, flags and positions; null when memory runs out.
    IClone* Clone() const override;
};

VEK_EXTERN_PRECISIONS(PointArray);

}  // namespace VEK::Objects
