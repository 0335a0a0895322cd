#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/core/AutoPtr.h"
#include "vek/curves/Curve.h"
#include "vek/curves/ListOfCurves.h"
#include "vek/mesh/ImageAttribute.h"
#include "vek/surfaces/Surface.h"

namespace VEK::Objects {

/// A texture on a model, which is a curve or a surface; the curve where both are set. The image
/// holds a reference to each of its parts, any of which may be null, and copies share them.
template <class T>
class VEK_API Image : public ARefCounted, public NetObjectCountImpl<Image<T>> {
    VEK_IDENTITY(Image, ARefCounted)
    VEK_LIVE_COUNT()

public:
    Image(Surface<T>* surface, ImageAttribute* attribute)
        : mSurface(surface), mAttribute(attribute) {}
    Image(Curve<T>* curve, ImageAttribute* attribute) : mCurve(curve), mAttribute(attribute) {}
    Image(const Image&) = default;
    Image& operator=(const Image&) = default;

    Curve<T>* CurveModel() const { return mCurve.Get(); }
    void CurveModel(Curve<T>* curve) { mCurve = curve; }

    Surface<T>* SurfaceModel() const { return mSurface.Get(); }
    void SurfaceModel(Surface<T>* surface) { mSurface = surface; }

    ImageAttribute* ImageAttr() const { return mAttribute.Get(); }
    void ImageAttr(ImageAttribute* attribute) { mAttribute = attribute; }

    /// The model's box without its tag; empty without a model.
    SBox3 BoundingBox() const;

    /// Replaces what `curves` holds by the curve model, or by the surface model's outline for a
    /// count of 4. The count that is passed plays no part.
    virtual void GetSampleCurves(ListOfCurves<T>& curves, int count) const;

    /// The curve model's absolute samples. Without one, false and the list is left alone.
    virtual bool GetSamplePoints(int count, ListOfPoints3D<T>& points) const;

    /// Tessellates the model with its own counts times `scale`, a surface left-handed. False
    /// without a model.
    virtual bool GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, float scale,
                                 const vec3<double>& offset) const;

protected:
    ~Image() override = default;

private:
    AutoPtr<Curve<T>> mCurve;
    AutoPtr<Surface<T>> mSurface;
    AutoPtr<ImageAttribute> mAttribute;
};

VEK_EXTERN_PRECISIONS(Image);

}  // namespace VEK::Objects
