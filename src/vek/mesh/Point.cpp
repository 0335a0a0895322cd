/*
 * Assigns, compares and bounds a single position, whose box has that position as both corners.
 */
#include "vek/mesh/Point.h"

#include "vek/math/Tolerance.h"

namespace VEK::Objects {

template <class T>
int Point<T>::mNetObjectCount = 0;

template <class T>
Point<T>& Point<T>::operator=(const Point& other) {
    mPosition = other.mPosition;
    return *this;
}

template <class T>
bool Point<T>::operator==(const Point& other) const {
    // With a tolerance, two points can each equal a third and still differ from each other.
    return IsNegligible(other.mPosition - mPosition);
}

template <class T>
SBox3 Point<T>::BoundingBox() const {
    const vec3<double> position(mPosition);
    return SBox3(position, position);
}

VEK_INSTANTIATE_PRECISIONS(Point);

}  // namespace VEK::Objects
