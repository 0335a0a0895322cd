/*
 * Adds points in bulk, bounds them and clones the list, reading positions through GeometryOffset
 * and thus in double for either precision.
 */
#include "vek/mesh/PointArray.h"

#include "vek/memory/New.h"

namespace VEK::Objects {

template class _ListBase<Point<float>>;
template class _ListBase<Point<double>>;
template class _ArrayList<Point<float>>;
template class _ArrayList<Point<double>>;

template <class T>
int PointArray<T>::mNetObjectCount = 0;

template <class T>
bool PointArray<T>::AddPoints(int count, const vec3<T>* positions) {
    for (int i = 0; i < count; ++i) {
        // Null is tested inside the loop, so null with a count of 0 still gives true.
        if (!positions || !AddPoint(positions[i])) return false;
    }
    return true;
}

template <class T>
SBox3 PointArray<T>::BoundingBox() const {
    if (this->Count() == 0) return {};
    // Starting from the first point keeps the origin out of the box: coordinates 2 and 5 give 2 to
    // 5, not 0 to 5.
    vec3<double> min = this->GetAt(0).GeometryOffset(), max = min;
    for (const Point<T>& point : *this) {
        const vec3<double> position = point.GeometryOffset();
        min = componentMin(min, position);
        max = componentMax(max, position);
    }
    return SBox3(min, max);
}

template <class T>
vec3<double> PointArray<T>::GeometryOffset() const {
    return this->Count() > 0 ? this->GetAt(0).GeometryOffset() : vec3<double>();
}

template <class T>
IClone* PointArray<T>::Clone() const {
    Owned<PointArray> copy(New<PointArray>(*this));
    // A copy constructor has no result to report a lack of memory, so a smaller count reveals it,
    // and Owned then disposes of the partial copy.
    return copy && copy->Count() == this->Count() ? copy.release() : nullptr;
}

VEK_INSTANTIATE_PRECISIONS(PointArray);

}  // namespace VEK::Objects
