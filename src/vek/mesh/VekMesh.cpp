/*
 * Keeps polygons as runs in one shared index list: a face holds the address of the control points,
 * the start of its run and its length. AddFace and GetSampleTriangles reserve room before they
 * append indices, so that a face or triangle is never left half written. Copying builds all four
 * lists aside and swaps them in together.
 */
#include "vek/mesh/VekMesh.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <span>

#include "vek/platform/Types.h"

namespace VEK::Objects {
namespace {

/// Grows `list` as `extra` calls of `Add` would, so that none of them can fail. A host's list may
/// answer true from `SetCapacity` with less room than asked.
template <class List>
bool MakeRoom(List& list, int extra) {
    // Summed in 64 bits, since a count near INT_MAX plus the extra would overflow an int.
    const i64 needed = i64{list.Count()} + extra;
    i64 capacity = list.Capacity();
    // Past this test the capacity grows by doubling plus 2: from 4, a need of 11 goes through 10
    // to 22.
    if (needed <= capacity) return true;
    while (capacity < needed) capacity = 2 * capacity + 2;
    // The last doubling may pass INT_MAX while the need itself still fits, so the request is
    // capped and not refused.
    return needed <= INT_MAX &&
           list.SetCapacity(static_cast<int>(std::min<i64>(capacity, INT_MAX))) &&
           list.Capacity() >= needed;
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

    // The indices may lie inside mIndices itself. Growing that list can move its elements, so
    // their position is noted here and the pointer rebuilt afterwards.
    const int own = detail::IndexOfAddress(indices, mIndices.Data(), mIndices.Count());
    // Both lists get their room before either changes, so a failure adds neither a face nor an
    // index.
    if (!MakeRoom(mFaces, 1) || !MakeRoom(mIndices, count)) return false;
    if (own >= 0) indices = mIndices.Data() + own;

    // The current index count is where the new run starts, so the face must be made before its
    // indices are added.
    mFaces.Add(Face<T>(&mControlPoints, mIndices.Count(), count));
    for (const int index : std::span(indices, count)) mIndices.Add(index);
    return true;
}

template <class T>
bool VekMesh<T>::GetSampleTriangles(ListOfPoints3D<T>& points, ListOfInts& triangleIndices) const {
    const auto namesPoint = [pointCount = mControlPoints.Count()](int index) {
        return index >= 0 && index < pointCount;
    };
    if (!points.Append(mControlPoints)) return false;
    for (const Face<T>& face : mFaces) {
        const int* const corners = mIndices.Data() + face.First();
        // Corners 7, 8, 9, 4 give the triangles 7 8 9 and 7 9 4; a face with fewer than three
        // corners gives none.
        for (int k = 2; k < face.Count(); ++k) {
            const int triangle[] = {corners[0], corners[k - 1], corners[k]};
            // A bad index costs only the triangles that use it, but a bad first corner costs the
            // whole face.
            if (!std::ranges::all_of(triangle, namesPoint)) continue;
            if (!MakeRoom(triangleIndices, std::size(triangle))) return false;
            for (const int index : triangle) triangleIndices.Add(index);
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
    // The copied faces still refer to the other mesh's points. They get the address of the member,
    // not of the local list, because the swap below puts the new points into that member.
    for (Face<T>& face : faces) face = Face<T>(&mControlPoints, face.First(), face.Count());
    mControlPoints.Swap(points);
    mControlPointNormals.Swap(normals);
    mIndices.Swap(indices);
    mFaces.Swap(faces);
}

VEK_INSTANTIATE_PRECISIONS(VekMesh);

}  // namespace VEK::Objects
