#pragma once

#include <span>

#include "vek/curves/CurveSegment.h"

namespace VEK::Objects {

/// A B-spline curve of any degree over knots that lie one apart.
///
/// Its parameter runs from knot `order` to knot `npts + 1`, and its interval selects a fraction of
/// that range. Beyond the knots it evaluates to the zero vector. The knot and basis arrays of its
/// static functions start at index 1.
template <class T>
class VEK_API BSplineCurve : public CurveSegment<T> {
    VEK_IDENTITY(BSplineCurve, CurveSegment<T>)

public:
    /// How the knots are laid out. Any other value leaves them all 0.
    enum EBSplineType : int {
        kOpen = 0,      ///< the end knots repeat, so the curve meets its end control points
        kPeriodic = 1,  ///< 0, 1, 2, ...
        kUniform = 2,   ///< the same knots as `kPeriodic`
    };

    /// Copies `npts` control points; they are all zero when `points` is null.
    BSplineCurve(int degree, const vec3<T>* points, int npts, EBSplineType type);

    /// The same with one more control point beside each end, placed so that an open curve starts
    /// and ends with the given first derivatives.
    BSplineCurve(int degree, const vec3<T>* points, int npts, EBSplineType type,
                 const vec3<T>& startTangent, const vec3<T>& endTangent);

    BSplineCurve(const BSplineCurve&) = default;
    BSplineCurve& operator=(const BSplineCurve&) = default;

    /// The box of the control points.
    SBox3 BoundingBox() const override;

    bool SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib, const ListOfInts& counts,
                      const APrimitiveContext* ctx) const override;

    /// The first control point.
    vec3<double> GeometryOffset() const override;

    /// The point and its derivatives come from one evaluation of the basis.
    vec3<T> EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const override;
    using CurveSegment<T>::EvaluatePosition;

    vec3<T> Position(T t) const override;
    vec3<T> PositionD(T t) const override;
    vec3<T> PositionDD(T t) const override;
    vec3<T> PositionDDD(T t) const override;
    T Curvature(T t) const override;

    /// The basis values `N[1 .. npts]` at `t`, over the knots `x[1 .. npts + order]`.
    static void Basis(int order, T t, int npts, const T* x, T* N);

    /// The same with the first and second derivatives. A null output is skipped, and one with room
    /// for fewer than `npts + order + 1` entries is filled with zeros.
    static void Basis(int order, T t, int npts, const T* x, T* N, unsigned nCapacity, T* d1,
                      unsigned d1Capacity, T* d2, unsigned d2Capacity);

protected:
    /// A cubic without control points.
    BSplineCurve();

    /// Fills `x[1 .. n + order]` with the knots of this curve's type.
    void Knot(int n, int order, T* x) const;

    /// Makes the knots fit the type, the order and the number of control points.
    void GenerateKnots();

    bool HasArrays() const override { return CurveSegment<T>::HasArrays() && mKnots.IsOK(); }

    EBSplineType mType = kOpen;
    detail::SplineArray<T> mKnots;  ///< from index 1

private:
    /// One for each control point, or none for a polynomial curve.
    virtual std::span<const T> Weights() const { return {}; }

    template <int kDerivative>
    vec3<T> Derivative(T t) const;
};

VEK_EXTERN_PRECISIONS(BSplineCurve);

}  // namespace VEK::Objects
