#pragma once

#include "vek/curves/Curve.h"
#include "vek/curves/SplineArray.h"

namespace VEK::Objects {

/// The base of the curves that a control polygon defines. A copy has control points of its own.
/// A curve that found no memory for its arrays evaluates to zero, and sampling it answers false.
template <class T>
class VEK_API CurveSegment : public Curve<T> {
    VEK_IDENTITY(CurveSegment, Curve<T>)

public:
    CurveSegment& operator=(const CurveSegment&) = default;

    int GetDegree() const { return mDegree; }

    vec3<T> EvaluatePosition(T t) const override;

    /// Replaces `derivatives` with the first `n` derivatives, at most two.
    vec3<T> EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const override;

    virtual const vec3<T>* GetControlPoints() const;
    virtual int GetNumberControlPoints() const;

    /// The point at `t`, and its first, second and third derivative.
    virtual vec3<T> Position(T t) const = 0;
    virtual vec3<T> PositionD(T t) const = 0;
    virtual vec3<T> PositionDD(T t) const = 0;
    virtual vec3<T> PositionDDD(T t) const = 0;

    /// The first derivative. No vector of the frame is normalised.
    virtual vec3<T> Tangent(T t) const;

    /// Tangent x binormal, which points away from the centre of curvature.
    virtual vec3<T> Normal(T t) const;

    /// One over the radius of curvature; 0 where the curve stands still.
    virtual T Curvature(T t) const = 0;

    /// First derivative x second derivative.
    virtual vec3<T> Binormal(T t) const;

    /// n!; 0 for a negative `n`, and infinite beyond the range of `T`.
    static T Factrl(int n);

    /// The binomial coefficient n over i; 0 unless 0 <= i <= n.
    static T Ni(int n, int i);

    /// The ith Bernstein polynomial of degree `n`.
    static T BersteinBasis(int n, int i, T t);

    /// The same with its derivative, each where the pointer is not null. The last two pointers are
    /// never written.
    static void BersteinBasis(int n, int i, T t, T* value, T* d1, T*, T*);

protected:
    CurveSegment() = default;
    CurveSegment(int degree, detail::SplineArray<vec3<T>> controlPoints);
    CurveSegment(const CurveSegment&) = default;
    ~CurveSegment() override = default;

    /// Whether every array of the curve got its memory.
    virtual bool HasArrays() const { return mControlPoints.IsOK(); }

    int PointCount() const { return static_cast<int>(mControlPoints.size()); }

    SBox3 ControlPolygonBox() const;

    /// The zero vector when there is none.
    vec3<double> FirstControlPoint() const;

    T CurvatureFromDerivatives(T t) const;

    /// What `EvaluatePosition` answers, given the point and its first `n` derivatives in `orders`.
    static vec3<T> Evaluated(const vec3<T>* orders, int n, ListOfPoints3D<T>& derivatives);

    /// Writes `Position` along the interval as a line strip, whose length is the first of `counts`.
    /// The interval's 0 and 1 stand for the parameters `start` and `end`.
    bool SampleStrip(T start, T end, IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                     const ListOfInts& counts, const APrimitiveContext* ctx) const;

    int mDegree = 0;
    int mOrder = 0;
    detail::SplineArray<vec3<T>> mControlPoints;
};

VEK_EXTERN_PRECISIONS(CurveSegment);

}  // namespace VEK::Objects
