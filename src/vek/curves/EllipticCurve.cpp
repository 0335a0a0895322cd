/*
 * Samples and evaluates a whole ellipse or an arc by turning the curve parameter into an angle and
 * leaving the geometry to `mImp`. `Range` supplies the angles for both paths. Sampling narrows
 * them to the curve's interval, while evaluation spreads `t` over all of them, so the interval
 * never changes which point a given `t` means.
 */
#include "vek/curves/EllipticCurve.h"

#include <concepts>

namespace VEK::Objects::detail {

template <class T, class Imp>
auto EllipticCurve<T, Imp>::operator=(const EllipticCurve& other) -> EllipticCurve& {
    mImp = other.mImp;
    return *this;
}

template <class T, class Imp>
bool EllipticCurve<T, Imp>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                         const ListOfInts& counts,
                                         const APrimitiveContext* ctx) const {
    return mImp.SampleRange(vb, ib, counts, this->ActiveGeometryOffset(ctx),
                            Range().Part(this->Interval()));
}

template <class T, class Imp>
vec3<T> EllipticCurve<T, Imp>::EvaluatePosition(T t, int order,
                                                ListOfPoints3D<T>& derivatives) const {
    const AngleRange range = Range();
    const auto angle = Angle<T>::FromTurns(range.At(t) / kTurn);
    // By the chain rule each derivative by `t` gains one factor of the sweep: over half a turn the
    // first is scaled by pi and the second by pi squared.
    const T speed = static_cast<T>(range.Sweep());

    // Each derivative lies a quarter turn on from the one before it.
    derivatives.Clear();
    const bool hasFirst =
        order >= 1 && derivatives.Add(speed * mImp.Radial({-angle.sin, angle.cos}));
    // When the first derivative could not be added the second is skipped too, since it would land
    // in the first one's place.
    if (hasFirst && order >= 2) derivatives.Add(-speed * speed * mImp.Radial(angle));
    return Center() + mImp.Radial(angle);
}

template <class T, class Imp>
vec3<T> EllipticCurve<T, Imp>::EvaluatePosition(T t) const {
    return mImp.PointAt(Range().At(t));
}

template <class T, class Imp>
AngleRange EllipticCurve<T, Imp>::Range() const {
    // The end angle that a whole ellipse stores is a turn only to single precision.
    return std::same_as<Imp, EllipseImp<T>> ? AngleRange() : mImp.Range();
}

template class EllipticCurve<float, EllipseImp<float>>;
template class EllipticCurve<double, EllipseImp<double>>;
template class EllipticCurve<float, EllipseArcImp<float>>;
template class EllipticCurve<double, EllipseArcImp<double>>;

}  // namespace VEK::Objects::detail
