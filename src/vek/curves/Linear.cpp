/*
 * Finds the parameters at which a line comes closest to a point or to another line. Parallel lines
 * and lines without a direction fall back on the point version; other pairs solve two
 * perpendicularity conditions.
 */
#include "vek/curves/Linear.h"

#include <cmath>

#include "vek/math/Tolerance.h"

namespace VEK::Objects {

template <class T>
void Linear<T>::ClosestPointTo(const vec3<T>& point, T& t) const {
    t = IsNegligible(mDirection) ? 0 : dot(point - mPoint, mDirection);
}

template <class T>
void Linear<T>::ClosestPointTo(const Linear& other, T& s, T& t) const {
    const T cosine = dot(mDirection, other.mDirection);
    // For parallel lines the divisor `skew * skew - 1` below would vanish.
    const bool areParallel = std::abs(std::abs(cosine) - 1) < kTolerance;
    if (areParallel || IsNegligible(mDirection)) {
        s = 0;
        other.ClosestPointTo(mPoint, t);
        return;
    }
    if (IsNegligible(other.mDirection)) {
        ClosestPointTo(other.mPoint, s);
        t = 0;
        return;
    }

    // The segment between the closest points is perpendicular to both lines.
    const vec3<T> apart = mPoint - other.mPoint;
    const T alongThis = dot(apart, mDirection);
    const T alongOther = dot(apart, other.mDirection);
    const T skew = std::abs(cosine) < kTolerance ? 0 : cosine;
    // For the x axis and a line along y through (3, 0, 5), `alongThis` is -3 and the other two are
    // 0, so s = -3 / -1 = 3 and t = 0.
    s = (alongThis - alongOther * skew) / (skew * skew - 1);
    t = s * skew + alongOther;
}

template <class T>
bool Linear<T>::SamplePoints(IVertexBufferBuilder*, IIndexBufferBuilder*, const ListOfInts&,
                             const APrimitiveContext*) const {
    return false;
}

VEK_INSTANTIATE_PRECISIONS(Linear);

}  // namespace VEK::Objects
