#pragma once

#include "vek/curves/Curve.h"
#include "vek/curves/EllipseArcImp.h"

namespace VEK::Objects::detail {

/// What `Ellipse` and `EllipseArc` share: an `Imp` as a curve. The setters follow the rules of
/// `EllipseArcImp`. The parameter runs evenly over the angles: a whole turn, or those of the arc.
template <class T, class Imp>
class VEK_API EllipticCurve : public Curve<T> {
public:
    const vec3<T>& Center() const { return mImp.Center(); }
    void Center(const vec3<T>& center) { mImp.Center(center); }

    const vec3<T>& MajorAxis() const { return mImp.MajorAxis(); }
    void MajorAxis(const vec3<T>& axis) { mImp.MajorAxis(axis); }
    const vec3<T>& MinorAxis() const { return mImp.MinorAxis(); }
    void MinorAxis(const vec3<T>& axis) { mImp.MinorAxis(axis); }
    void Axes(const vec3<T>& majorAxis, const vec3<T>& minorAxis) {
        mImp.Axes(majorAxis, minorAxis);
    }

    T MajorRadius() const { return mImp.MajorRadius(); }
    void MajorRadius(T radius) { mImp.MajorRadius(radius); }
    T MinorRadius() const { return mImp.MinorRadius(); }
    void MinorRadius(T radius) { mImp.MinorRadius(radius); }
    void Radii(T majorRadius, T minorRadius) { mImp.Radii(majorRadius, minorRadius); }

    /// Of the whole curve, whatever the interval.
    SBox3 BoundingBox() const override { return mImp.BoundingBox(); }

    /// Whole turns close exactly. False for a count below 2.
    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// The point at the parameter 0, whatever the interval.
    vec3<double> GeometryOffset() const override { return mImp.GeometryOffset(); }

    /// Empties `derivatives`, which receives the first derivative by `t` for an `order` from 1 up,
    /// and the second too from 2 up.
    vec3<T> EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const override;
    vec3<T> EvaluatePosition(T t) const override;

protected:
    explicit EllipticCurve(const Imp& imp) : mImp(imp) {}
    EllipticCurve(const EllipticCurve&) = default;
    /// Takes only the geometry: the target keeps its count, interval and fill flag.
    EllipticCurve& operator=(const EllipticCurve& other);
    ~EllipticCurve() override = default;

    Imp mImp;

private:
    AngleRange Range() const;
};

extern template class EllipticCurve<float, EllipseImp<float>>;
extern template class EllipticCurve<double, EllipseImp<double>>;
extern template class EllipticCurve<float, EllipseArcImp<float>>;
extern template class EllipticCurve<double, EllipseArcImp<double>>;

}  // namespace VEK::Objects::detail
