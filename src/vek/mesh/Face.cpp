/*
 * Boxes the part of a face's run that lies within its point list, and instantiates the mesh's face
 * templates.
 */
#include "vek/mesh/Face.h"

#include <algorithm>

#include "vek/platform/Types.h"

namespace VEK::Objects {

template <class T>
SBox3 Face<T>::BoundingBox() const {
    SBox3 box;
    if (!mPoints) return box;
    const int first = std::max(mFirst, 0);
    // Added in 64 bits because the sum may overflow an `int`. First -2 and count 5 over 10 points
    // leave points 0 to 2.
    const i64 end = std::min<i64>(i64{mFirst} + mCount, mPoints->Count());
    if (first < end) box.IncludePoints(static_cast<int>(end - first), mPoints->Data() + first);
    return box;
}

VEK_INSTANTIATE_PRECISIONS(Face);

template class _ListBase<Face<float>>;
template class _ListBase<Face<double>>;
template class _ArrayList<Face<float>>;
template class _ArrayList<Face<double>>;

VEK_INSTANTIATE_PRECISIONS(ListOfFaces);

}  // namespace VEK::Objects
