#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/math/SBox3.h"
#include "vek/platform/Export.h"
#include "vek/primitives/ListOfPoints3D.h"

namespace VEK::Objects {

/// A polygon of a mesh: a run of `Count()` entries from `First()` on in the mesh's index list.
template <class T>
class VEK_API Face {
public:
    Face() = default;

    /// The face does not own `points`, which may be null.
    explicit Face(const ListOfPoints3D<T>* points, int first = 0, int count = 0)
        : mFirst(first), mCount(count), mPoints(points) {}

    Face(const Face&) = default;
    Face& operator=(const Face&) = default;

    /// Of the same run in the point list itself, not of the points that the mesh's indices name.
    /// What lies outside the list is left out.
    virtual SBox3 BoundingBox() const;

    virtual ~Face() = default;

    /// Equal faces also share their point list.
    bool operator==(const Face&) const = default;

    int First() const { return mFirst; }
    int Count() const { return mCount; }
    const ListOfPoints3D<T>* Points() const { return mPoints; }

private:
    int mFirst = 0;
    int mCount = 0;
    const ListOfPoints3D<T>* mPoints = nullptr;
};

VEK_EXTERN_PRECISIONS(Face);

extern template class _ListBase<Face<float>>;
extern template class _ListBase<Face<double>>;
extern template class _ArrayList<Face<float>>;
extern template class _ArrayList<Face<double>>;

/// Faces held by value. A slot that is given up holds a default face again.
template <class T>
class VEK_API ListOfFaces : public _ArrayList<Face<T>> {};

VEK_EXTERN_PRECISIONS(ListOfFaces);

}  // namespace VEK::Objects
