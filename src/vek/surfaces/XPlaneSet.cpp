/*
 * Holds the planes of a set in one precision, next to the count, enable bits and farthest corners
 * kept by its base, and makes new sets by copying, joining or changing locale. Planes from a set
 * of either precision come in through `CopyPlane`. The corners are worked out on first use and
 * then kept up slot by slot.
 */
#include "vek/surfaces/XPlaneSet.h"

#include <algorithm>
#include <concepts>

#include "vek/containers/Elements.h"
#include "vek/memory/New.h"
#include "vek/traversal/ALocale.h"

namespace VEK::Objects {
namespace {

template <class T, class U>
void CopyPlane(const XPlane<U>& from, XPlane<T>& to) {
    if constexpr (std::same_as<T, U>) {
        to = from;
    } else {
        // Writing by index skips normalisation, and leaves the centre, range and world box of `to`
        // as they were.
        for (int i = 0; i < vec4<T>::kSize; ++i) to[i] = static_cast<T>(from[i]);
    }
}

template <class T>
void CopyPlane(const APlaneSetBase& from, int index, XPlane<T>& to) {
    if (from.IsDoublePrecision()) {
        CopyPlane(from.GetDouble()->Plane(index), to);
    } else {
        CopyPlane(from.GetSingle()->Plane(index), to);
    }
}

bool IsSlot(int index) { return detail::IsBelow(index, APlaneSetBase::kMaxPlanes); }

}  // namespace

template <class T>
int XPlaneSet<T>::mNetObjectCount = 0;

template <class T>
XPlaneSet<T>::XPlaneSet(int count, const XPlane<T>* planes)
    : APlaneSetBase(State(), std::same_as<T, double>) {
    PlaneCount(std::min(count, kMaxPlanes));
    // Needs the count to be set already: 3 planes give the mask 7, and none gives 0.
    PlaneEnableMask((1u << PlaneCount()) - 1);
    if (planes) std::copy_n(planes, PlaneCount(), mPlanes.begin());
}

template <class T>
XPlaneSet<T>::XPlaneSet(const APlaneSetBase& other)
    : APlaneSetBase(other.mState, std::same_as<T, double>) {
    for (int i = 0; i < kMaxPlanes; ++i) CopyPlane(other, i, mPlanes[i]);
}

template <class T>
XPlane<T>& XPlaneSet<T>::Plane(int index) {
    return IsSlot(index) ? mPlanes[index] : detail::SpareElement<XPlane<T>>();
}

template <class T>
const XPlane<T>& XPlaneSet<T>::Plane(int index) const {
    return const_cast<XPlaneSet*>(this)->Plane(index);
}

template <class T>
const int* XPlaneSet<T>::FarthestCorners() const {
    if (!mState.areCornersValid) {
        for (int i = 0; i < PlaneCount(); ++i) {
            mState.farthestCorners[i] = mPlanes[i].FarthestCorner();
        }
        mState.areCornersValid = true;
    }
    return mState.farthestCorners.data();
}

template <class T>
void XPlaneSet<T>::UpdateFarthestCorner(int index) {
    // Leaves the valid flag alone, so before the first `FarthestCorners` the value is simply
    // worked out again there.
    if (IsSlot(index)) mState.farthestCorners[index] = mPlanes[index].FarthestCorner();
}

template <class T>
XPlaneSet<float>* XPlaneSet<T>::TransformLocale(const ALocale* from, const ALocale* to) const {
    XPlaneSet<float>* const moved = New<XPlaneSet<float>>(*this);
    if (!moved || from == to) return moved;

    const vec3<double> shift = OriginOf(from) - OriginOf(to);
    for (int i = 0; i < kMaxPlanes; ++i) {
        const vec4<double> plane(mPlanes[i].Coefficients());
        // With origins at x = 100 and x = 40 the shift is 60, and the plane x = 10 with d = -10
        // gets d = -70, which is x = 70. Rounding to float comes last, after the origins have been
        // subtracted in double.
        moved->Plane(i)[3] = static_cast<float>(plane.w - dot(plane.xyz(), shift));
    }
    return moved;
}

template <class T>
XPlaneSet<T>* XPlaneSet<T>::Joined(const APlaneSetBase& first, const APlaneSetBase& second) {
    XPlaneSet* const set = New<XPlaneSet>(first);
    if (!set) return nullptr;

    const int start = first.PlaneCount();
    set->PlaneCount(start + second.PlaneCount());
    // Planes of `second` that do not fit are dropped: 5 and 4 planes fill slots 5 to 7 and lose
    // the last.
    for (int i = 0; i < second.PlaneCount() && IsSlot(start + i); ++i) {
        CopyPlane(second, i, set->mPlanes[start + i]);
        set->PlaneEnabled(start + i, second.PlaneEnabled(i));
        // The state copied from `first` may already count its corners as valid, and then nothing
        // else would fill this slot.
        set->UpdateFarthestCorner(start + i);
    }
    return set;
}

VEK_INSTANTIATE_PRECISIONS(XPlaneSet);

}  // namespace VEK::Objects
