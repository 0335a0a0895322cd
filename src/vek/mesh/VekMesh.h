#pragma once

#include "vek/containers/ListOfInts.h"
#include "vek/mesh/Face.h"
#include "vek/primitives/ListOfPoints3D.h"
#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

/// An indexed polygon mesh. It leaves `SamplePoints` to the class that a host derives from it, and
/// has the class name and the live count of `Surface`.
template <class T>
class VEK_API VekMesh : public Surface<T> {
public:
    VekMesh() = default;

    /// The copied faces refer to the copy's own control points. Without memory for all four lists,
    /// a new mesh is empty and an assigned one keeps its lists.
    VekMesh(const VekMesh& other);
    VekMesh& operator=(const VekMesh& other);
    ~VekMesh() override = default;

    ListOfPoints3D<T>& ControlPoints() { return mControlPoints; }
    const ListOfPoints3D<T>& ControlPoints() const { return mControlPoints; }

    /// For the derived class: the mesh only copies them.
    ListOfPoints3D<T>& ControlPointNormals() { return mControlPointNormals; }
    const ListOfPoints3D<T>& ControlPointNormals() const { return mControlPointNormals; }

    /// Appends a face through the control points that `indices` names, which may be added later.
    /// A negative count, missing indices or a lack of memory add nothing and give false.
    bool AddFace(const int* indices, int count);

    /// Appends every control point, and each face as a fan about its first vertex. The indices
    /// count from the first control point, whatever `points` held. A triangle that names a missing
    /// point is left out. False when memory ran out on the way.
    bool GetSampleTriangles(ListOfPoints3D<T>& points, ListOfInts& triangleIndices) const;

    /// Of all control points, also those that no face uses.
    SBox3 BoundingBox() const override;

    /// A mesh has no outline: the list is left alone.
    void GetSampleCurves(ListOfCurves<T>&, int) const override {}

    virtual VekMesh* GetSampleMesh() { return this; }

protected:
    /// The vertices of all faces, one run after the other.
    const ListOfInts& Indices() const { return mIndices; }
    const ListOfFaces<T>& Faces() const { return mFaces; }

private:
    void CopyLists(const VekMesh& other);

    ListOfPoints3D<T> mControlPoints;
    ListOfPoints3D<T> mControlPointNormals;
    ListOfInts mIndices;
    ListOfFaces<T> mFaces;
};

VEK_EXTERN_PRECISIONS(VekMesh);

}  // namespace VEK::Objects
