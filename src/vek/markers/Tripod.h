#pragma once

#include "vek/markers/ArrowHead3D.h"

namespace VEK::Objects {

/// Three arrows that mark a coordinate frame. Every request goes to the x, y and z arrows in turn,
/// skipping any that is null. The tripod holds a reference to each, and copies share them.
template <class T>
class VEK_API Tripod : public ARefCounted, public NetObjectCountImpl<Tripod<T>> {
    VEK_IDENTITY(Tripod, ARefCounted)
    VEK_LIVE_COUNT()

public:
    /// From the origin along the world's axes: shafts 2 long of radius 0.2, and heads 1 long of
    /// radius 0.4.
    Tripod();
    Tripod(ArrowHead3D<T>* x, ArrowHead3D<T>* y, ArrowHead3D<T>* z)
        : mXAxis(x), mYAxis(y), mZAxis(z) {}
    Tripod(const Tripod&) = default;
    Tripod& operator=(const Tripod&) = default;

    ArrowHead3D<T>* XAxis() const { return mXAxis.Get(); }
    void XAxis(ArrowHead3D<T>* arrow) { mXAxis = arrow; }

    ArrowHead3D<T>* YAxis() const { return mYAxis.Get(); }
    void YAxis(ArrowHead3D<T>* arrow) { mYAxis = arrow; }

    ArrowHead3D<T>* ZAxis() const { return mZAxis.Get(); }
    void ZAxis(ArrowHead3D<T>* arrow) { mZAxis = arrow; }

    /// The arrows' boxes, united by `SBox3::IncludeBox` with its margin.
    SBox3 BoundingBox() const;

    virtual void GetSampleCurves(ListOfCurves<T>& curves, int count) const;

    /// Calls the three below, each of which is one arrow's `ArrowHead3D::GetSamplePoints`, and
    /// stops at the first index that `ib` refuses or the first vertex that `vb` did not keep.
    virtual void GetSamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                 int countV, const vec3<double>& offset, bool leftHanded) const;
    virtual void GetSamplePointsOnX(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                    int countV, const vec3<double>& offset, bool leftHanded) const;
    virtual void GetSamplePointsOnY(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                    int countV, const vec3<double>& offset, bool leftHanded) const;
    virtual void GetSamplePointsOnZ(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, int countU,
                                    int countV, const vec3<double>& offset, bool leftHanded) const;

protected:
    ~Tripod() override = default;

private:
    AutoPtr<ArrowHead3D<T>> mXAxis;
    AutoPtr<ArrowHead3D<T>> mYAxis;
    AutoPtr<ArrowHead3D<T>> mZAxis;
};

VEK_EXTERN_PRECISIONS(Tripod);

}  // namespace VEK::Objects
