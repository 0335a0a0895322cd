#include "vek/mesh/VekMesh.h"

#include <algorithm>
#include <climits>
#include <span>

#include "vek/platform/Types.h"

namespace VEK::Objects {
namespace {

/// What `Add` makes of the capacity of a full list.
int Grown(int capacity) { return static_cast<int>(std::min<i64>(2 * i64{capacity} + 2, INT_MAX)); }

/// Appends all of `values`, which may be the list's own, or none.
bool AppendWhole(ListOfInts& list, std::span<const int> values) {
    const i64 needed = list.Count() + std::ssize(values);
    if (needed > INT_MAX) return false;

    ListOfInts other;  // after the swap it keeps the old array, and so `values`, alive
    if (needed > list.Capacity()) {
        int capacity = list.Capacity();
        while (capacity < needed) capacity = Grown(capacity);
        if (!other.SetCapacity(capacity)) return false;
        std::ranges::copy(list, other.Data());
        other.SetCount(list.Count());
        list.Swap(other);
    }
    for (const int value : values) list.Add(value);
    return true;
}

/// False when memory runs out.
template <class List>
bool Copy(const List& from, List& to) {
    to = from;
    return to.Count() == from.Count();
}

}  // namespace

template <class T>
VekMesh<T>::VekMesh(const VekMesh& other) : Surface<T>(other) {
    CopyLists(other);
}

template <class T>
VekMesh<T>& VekMesh<T>::operator=(const VekMesh& other) {
    if (this == &other) return *this;
    CopyLists(other);
    Surface<T>::operator=(other);
    return *this;
}

template <class T>
bool VekMesh<T>::AddFace(const int* indices, int count) {
    if (count < 0 || (count > 0 && !indices)) return false;

    // Room for the face comes first, so that nothing can fail once its indices are in.
    if (mFaces.Count() == mFaces.Capacity() && !mFaces.SetCapacity(Grown(mFaces.Count()))) {
        return false;
    }
    const Face<T> face(&mControlPoints, mIndices.Count(), count);
    return AppendWhole(mIndices, std::span(indices, count)) && mFaces.Add(face);
}

template <class T>
bool VekMesh<T>::GetSampleTriangles(ListOfPoints3D<T>& points, ListOfInts& triangleIndices) const {
    const auto namesPoint = [pointCount = mControlPoints.Count()](int index) {
        return index >= 0 && index < pointCount;
    };
    if (!points.Append(mControlPoints)) return false;
    for (const Face<T>& face : mFaces) {
        const int* const corners = mIndices.Data() + face.First();
        for (int k = 2; k < face.Count(); ++k) {
            const int triangle[] = {corners[0], corners[k - 1], corners[k]};
            if (!std::ranges::all_of(triangle, namesPoint)) continue;
            if (!AppendWhole(triangleIndices, triangle)) return false;
        }
    }
    return true;
}

template <class T>
SBox3 VekMesh<T>::BoundingBox() const {
    SBox3 box;
    box.IncludePoints(mControlPoints.Count(), mControlPoints.Data());
    return box;
}

template <class T>
void VekMesh<T>::CopyLists(const VekMesh& other) {
    ListOfPoints3D<T> points, normals;
    ListOfInts indices;
    ListOfFaces<T> faces;
    if (!Copy(other.mControlPoints, points) || !Copy(other.mControlPointNormals, normals) ||
        !Copy(other.mIndices, indices) || !Copy(other.mFaces, faces)) {
        return;
    }
    for (Face<T>& face : faces) face = Face<T>(&mControlPoints, face.First(), face.Count());
    mControlPoints.Swap(points);
    mControlPointNormals.Swap(normals);
    mIndices.Swap(indices);
    mFaces.Swap(faces);
}

VEK_INSTANTIATE_PRECISIONS(VekMesh);

}  // namespace VEK::Objects
