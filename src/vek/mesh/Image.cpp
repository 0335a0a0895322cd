/*
 * Forwards each request to the image's model, asking the curve first, so that a surface is reached
 * only while no curve is set.
 */
#include "vek/mesh/Image.h"

namespace VEK::Objects {

template <class T>
int Image<T>::mNetObjectCount = 0;

template <class T>
SBox3 Image<T>::BoundingBox() const {
    SBox3 box;
    if (mCurve) {
        box.Set(mCurve->BoundingBox());
    } else if (mSurface) {
        box.Set(mSurface->BoundingBox());
    }
    return box;
}

template <class T>
void Image<T>::GetSampleCurves(ListOfCurves<T>& curves, int) const {
    constexpr int kOutlineCount = 4;
    // Clearing comes before the choice of model, so an image without one leaves the list empty.
    curves.Clear();
    if (mCurve) {
        curves.Add(mCurve.Get());
    } else if (mSurface) {
        mSurface->GetSampleCurves(curves, kOutlineCount);
    }
}

template <class T>
bool Image<T>::GetSamplePoints(int count, ListOfPoints3D<T>& points) const {
    // A surface alone also gives false here, and the short circuit then leaves `points` untouched.
    return mCurve && mCurve->GetSamplePoints(count, points, nullptr);
}

template <class T>
bool Image<T>::GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, float scale,
                               const vec3<double>& offset) const {
    if (mCurve) return mCurve->GetSamplePoints(vb, ib, scale, offset);
    // The null test comes first, so an image without a model answers false and neither builder is
    // used.
    return mSurface && mSurface->GetSamplePoints(vb, ib, scale, offset, /*leftHanded=*/true);
}

VEK_INSTANTIATE_PRECISIONS(Image);

}  // namespace VEK::Objects
