/*
 * Draws the three coordinate axes as solid arrows from the origin, in the order x, y, z. The
 * constructor makes the arrows, and the box, curve and triangle requests are passed on to each one
 * that exists. Triangle output runs through one watcher for the whole tripod, so a failure in one
 * arrow keeps the later ones from being drawn.
 */
#include "vek/markers/Tripod.h"

#include "vek/memory/New.h"
#include "vek/primitives/detail/WatchedBuilders.h"

namespace VEK::Objects {
namespace {

template <class T>
ArrowHead3D<T>* NewAxisArrow(const vec3<T>& direction) {
    // Shaft and head add up to 3, so the x arrow has its tip at (3,0,0).
    constexpr T kShaftLength = 2, kHeadLength = 1, kShaftRadius = T(0.2), kHeadRadius = T(0.4);
    return New<ArrowHead3D<T>>(vec3<T>(), direction, kShaftLength, kHeadLength, kShaftRadius,
                               kHeadRadius);
}

}  // namespace

template <class T>
int Tripod<T>::mNetObjectCount = 0;

template <class T>
Tripod<T>::Tripod()
    : mXAxis(NewAxisArrow<T>({1, 0, 0})),
      mYAxis(NewAxisArrow<T>({0, 1, 0})),
      mZAxis(NewAxisArrow<T>({0, 0, 1})) {}

template <class T>
SBox3 Tripod<T>::BoundingBox() const {
    SBox3 box;
    for (const ArrowHead3D<T>* arrow : {XAxis(), YAxis(), ZAxis()}) {
        // An arrow is null when there was no memory for it; the box then covers the others.
        if (arrow) box.IncludeBox(arrow->BoundingBox());
    }
    return box;
}

template <class T>
void Tripod<T>::GetSampleCurves(ListOfCurves<T>& curves, int count) const {
    for (const ArrowHead3D<T>* arrow : {XAxis(), YAxis(), ZAxis()}) {
        if (arrow) arrow->GetSampleCurves(curves, count);
    }
}

template <class T>
void Tripod<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                int countV, const vec3<double>& offset, bool leftHanded) const {
    // An arrow's GetSamplePoints returns nothing, and its own watcher ends with the call. This
    // outer one is how the tripod learns that a builder has refused something.
    detail::WatchedBuilders watched(vb, ib);
    for (const auto part :
         {&Tripod::GetSamplePointsOnX, &Tripod::GetSamplePointsOnY, &Tripod::GetSamplePointsOnZ}) {
        // Tested before each part, so no arrow is begun on builders that have already failed.
        if (watched.IsBroken()) return;
        (this->*part)(watched.Vertices(), watched.Indices(), countU, countV, offset, leftHanded);
    }
}

template <class T>
void Tripod<T>::GetSamplePointsOnX(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                   int countV, const vec3<double>& offset, bool leftHanded) const {
    // Needs no watcher of its own, since the arrow checks between its head and its shaft.
    if (mXAxis) mXAxis->GetSamplePoints(vb, ib, countU, countV, offset, leftHanded);
}

template <class T>
void Tripod<T>::GetSamplePointsOnY(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                   int countV, const vec3<double>& offset, bool leftHanded) const {
    if (mYAxis) mYAxis->GetSamplePoints(vb, ib, countU, countV, offset, leftHanded);
}

template <class T>
void Tripod<T>::GetSamplePointsOnZ(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                   int countV, const vec3<double>& offset, bool leftHanded) const {
    if (mZAxis) mZAxis->GetSamplePoints(vb, ib, countU, countV, offset, leftHanded);
}

VEK_INSTANTIATE_PRECISIONS(Tripod);

}  // namespace VEK::Objects
