#include "vek/curves/ClipPolyline.h"

#include "vek/memory/New.h"

namespace VEK::Objects {

template <class T>
ClipPolyline<T>::ClipPolyline(const ClipPolyline& other)
    : Polyline<T>(other), mBound(other.mBound), mIsInverted(other.mIsInverted) {}

template <class T>
ClipPolyline<T>& ClipPolyline<T>::operator=(const ClipPolyline& other) {
    if (this == &other) return *this;
    ClearPlaneSets();
    Polyline<T>::operator=(other);
    mBound = other.mBound;
    mIsInverted = other.mIsInverted;
    return *this;
}

template <class T>
ClipPolyline<T>::~ClipPolyline() {
    ClearPlaneSets();
}

template <class T>
bool ClipPolyline<T>::GeneratedPlaneSets(ListOfFloat4Sets* set) {
    // A set that was held twice would be deleted twice.
    return set && (mPlaneSets.Contains(set) || mPlaneSets.Add(set));
}

template <class T>
auto ClipPolyline<T>::GeneratedPlaneSets(const ALocale* locale) const -> ListOfFloat4Sets* {
    for (ListOfFloat4Sets* set : mPlaneSets) {
        if (set->Locale() == locale) return set;
    }
    return nullptr;
}

template <class T>
void ClipPolyline<T>::ClearPlaneSets() {
    for (ListOfFloat4Sets* set : mPlaneSets) DeleteObject(set);
    mPlaneSets.Clear();
}

VEK_INSTANTIATE_PRECISIONS(ClipPolyline);

}  // namespace VEK::Objects
