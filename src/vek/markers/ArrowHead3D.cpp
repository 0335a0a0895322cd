/*
 * Composes a solid arrow from a cylinder and a cone and forwards each request to both, head first.
 * The parts are made once in the constructor, and either may be null afterwards, so each use
 * checks for that.
 */
#include "vek/markers/ArrowHead3D.h"

#include <cmath>

#include "vek/memory/New.h"
#include "vek/primitives/detail/WatchedBuilders.h"

namespace VEK::Objects {

template <class T>
int ArrowHead3D<T>::mNetObjectCount = 0;

template <class T>
ArrowHead3D<T>::ArrowHead3D() : ArrowHead3D({}, {1, 0, 0}, 1, 1, T(0.2), T(0.4)) {}

template <class T>
ArrowHead3D<T>::ArrowHead3D(const vec3<T>& origin, const vec3<T>& direction, T shaftLength,
                            T headLength, T shaftRadius, T headRadius) {
    // The cone has to start where the cylinder ends, whatever the sign or scale of the input:
    // origin (0,0,0), direction (0,0,5) and length -2 put it at (0,0,2).
    const vec3<T> shaftTop = origin + std::abs(shaftLength) * NormalizeVec3(direction);
    mHead = New<Cone<T>>(shaftTop, direction, headLength, headRadius);
    mShaft = New<Cylinder<T>>(origin, direction, shaftLength, shaftRadius);
}

template <class T>
SBox3 ArrowHead3D<T>::BoundingBox() const {
    SBox3 box;
    if (mHead) box.IncludeBox(mHead->BoundingBox());
    if (mShaft) box.IncludeBox(mShaft->BoundingBox());
    return box;
}

template <class T>
void ArrowHead3D<T>::GetSampleCurves(ListOfCurves<T>& curves, int count) const {
    if (mHead) mHead->GetSampleCurves(curves, count);
    if (mShaft) mShaft->GetSampleCurves(curves, count);
}

template <class T>
void ArrowHead3D<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                     int countV, const vec3<double>& offset,
                                     bool leftHanded) const {
    // The head's answer is also false where memory runs out, and then the shaft is still drawn;
    // an index refused or a vertex not kept ends the drawing.
    detail::WatchedBuilders watched(vb, ib);
    // From here the parts write through the watched builders; a refusal that bypassed them would
    // not show in IsBroken.
    vb = watched.Vertices();
    ib = watched.Indices();
    if (mHead) mHead->GetSamplePoints(vb, ib, countU, countV, offset, leftHanded);
    if (watched.IsBroken()) return;
    if (mShaft) mShaft->GetSamplePoints(vb, ib, countU, countV, offset, leftHanded);
}

VEK_INSTANTIATE_PRECISIONS(ArrowHead3D);

}  // namespace VEK::Objects
