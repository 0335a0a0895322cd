/*
 * Answers for all closed solids how their grids are drawn and sampled, from the context and the
 * stored counts.
 */
#include "vek/solids/ASolid.h"

#include "vek/primitives/GridIndexer.h"

namespace VEK::Objects {

template <class T>
EPrimitiveType ASolid<T>::PrimitiveType(const APrimitiveContext* ctx) const {
    return GridPrimitiveType(ctx);
}

template <class T>
bool ASolid<T>::ActiveSamplingCount(ListOfInts& counts, const APrimitiveContext*) const {
    counts.Clear();
    for (const int count : {mSamplingCount.x, mSamplingCount.y, mSamplingCount.z}) {
        // After a failure the list is incomplete, so its counts are good only on true.
        if (!counts.Add(count)) return false;
    }
    return true;
}

VEK_INSTANTIATE_PRECISIONS(ASolid);

}  // namespace VEK::Objects
