/*
 * Gives endless lines a fixed box and passes sampling on to the `Linear` they hold.
 */
#include "vek/curves/UnboundedCurve.h"

#include "vek/math/Constants.h"

namespace VEK::Objects::detail {

template <class T>
SBox3 UnboundedCurve<T>::BoundingBox() const {
    // One constant corner and its negative serve every line, so moving the line changes nothing
    // here.
    constexpr vec3<double> kCorner(kUnbounded, kUnbounded, kUnbounded);
    return {-kCorner, kCorner};
}

template <class T>
bool UnboundedCurve<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                     const ListOfInts& counts, const APrimitiveContext* ctx) const {
    return mLine.SamplePoints(vb, ib, counts, ctx);
}

VEK_INSTANTIATE_PRECISIONS(UnboundedCurve);

}  // namespace VEK::Objects::detail
