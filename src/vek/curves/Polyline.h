#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/curves/Curve.h"

namespace VEK::Objects {

/// Whether at most 8 units in the last place lie between two floats. The two zeros are equal.
VEK_API bool NearlyEqualUlps(float a, float b);

/// A chain of straight pieces through its own copy of some points. Each piece takes an equal share
/// of the parameter, whatever its length; a parameter outside [0, 1] counts as the nearer end.
template <class T>
class VEK_API Polyline : public Curve<T> {
    VEK_IDENTITY(Polyline, Curve<T>)

public:
    Polyline() = default;
    /// It has no points when there is no memory for all of them; the same holds for a copy.
    Polyline(const ListOfPoints3D<T>& points, bool closed);
    Polyline(const Polyline& other);
    Polyline& operator=(const Polyline&) = default;

    /// Filling an open polyline is reported and refused.
    void Fillable(bool fill) override;
    using Curve<T>::Fillable;

    /// Of all the points, whatever the interval.
    SBox3 BoundingBox() const override;

    /// Writes both ends of the interval and the points between them, whatever the counts. A closed
    /// polyline returns to its first point, unless its last is `NearlyEqualUlps` to that already.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// The first point, or zero when there is none.
    vec3<double> GeometryOffset() const override;

    /// Here a closed polyline always has its closing piece. Between two points, for an `order`
    /// above 0, `derivatives` becomes their difference; otherwise it is left alone.
    vec3<T> EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(T t) const override;

private:
    ListOfPoints3D<T> mPoints;
    bool mIsClosed = false;
};

/// Holds a reference to each of its polylines.
template <class T>
class VEK_API ListOfPolylines : public _ArrayList<Polyline<T>*, RefCountedLifetime<Polyline<T>*>> {
};

VEK_EXTERN_PRECISIONS(Polyline);
extern template class _ListBase<Polyline<float>*, RefCountedLifetime<Polyline<float>*>>;
extern template class _ListBase<Polyline<double>*, RefCountedLifetime<Polyline<double>*>>;
extern template class _ArrayList<Polyline<float>*, RefCountedLifetime<Polyline<float>*>>;
extern template class _ArrayList<Polyline<double>*, RefCountedLifetime<Polyline<double>*>>;
VEK_EXTERN_PRECISIONS(ListOfPolylines);

}  // namespace VEK::Objects
