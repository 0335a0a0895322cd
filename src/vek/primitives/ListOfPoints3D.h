#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

extern template class _ListBase<vec3<float>, NoLifetime<vec3<float>>>;
extern template class _ListBase<vec3<double>, NoLifetime<vec3<double>>>;
extern template class _ArrayList<vec3<float>, NoLifetime<vec3<float>>>;
extern template class _ArrayList<vec3<double>, NoLifetime<vec3<double>>>;

/// The list in which sampling, evaluation and polylines keep points.
template <class T>
class VEK_API ListOfPoints3D : public _ArrayList<vec3<T>, NoLifetime<vec3<T>>> {
    using List = _ArrayList<vec3<T>, NoLifetime<vec3<T>>>;

public:
    ListOfPoints3D() = default;
    explicit ListOfPoints3D(int capacity) : List(capacity) {}

    /// Takes the capacity of `other` with its points.
    ListOfPoints3D(ListOfPoints3D& other) : List(other) {}
    /// Adds the points one by one, so the capacity is what growth makes it. It is empty when there
    /// is no memory for all of them.
    ListOfPoints3D(const ListOfPoints3D& other);
    ListOfPoints3D& operator=(const ListOfPoints3D&) = default;

    /// Where the points do not fit, the capacity grows by their number; when that fails, none is
    /// appended and the result is false. They may be the list's own.
    bool Append(int count, const vec3<T>* points);
    bool Append(const ListOfPoints3D& other) { return Append(other.Count(), other.Data()); }
};

VEK_EXTERN_PRECISIONS(ListOfPoints3D);

}  // namespace VEK::Objects
