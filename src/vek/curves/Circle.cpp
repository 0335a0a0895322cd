#include "vek/curves/Circle.h"

#include <utility>

#include "vek/curves/detail/CircleGeometry.h"
#include "vek/math/Tolerance.h"
#include "vek/primitives/AngleTable.h"
#include "vek/primitives/Frame.h"
#include "vek/primitives/Placement.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

template <class T>
Frame<T> RotationFrame(const vec3<T>& normal) {
    const bool alongZ = 1 - std::abs(NormalizeVec3(normal).z) < kTolerance;
    return alongZ ? Frame<T>() : Frame<T>::TurnedOnto(normal);
}

/// The x and y axes of `RotationFrame(normal)` for the unit normal that a circle keeps, as
/// Rodrigues' formula gives them once it is multiplied out: the square roots, and the z axis that
/// `EvaluatePosition` would not use, are left out.
template <class T>
std::pair<vec3<T>, vec3<T>> RotationAxes(const vec3<T>& normal) {
    if (1 - std::abs(normal.z) < kTolerance) return {{1, 0, 0}, {0, 1, 0}};
    const auto [a, b, c] = normal;
    // (1 - cos) / sin^2 of the tilt, in the form that cancels no digits on either side.
    const T k = c >= 0 ? 1 / (1 + c) : (1 - c) / (a * a + b * b);
    return {{1 - k * a * a, -k * a * b, -a}, {-k * a * b, 1 - k * b * b, -b}};
}

/// `value`, held in a register of its own. Left alone, the optimizer packs the cosine and sine
/// that a call hands back in two registers through memory, and then waits for the stores.
template <class T>
T InRegister(T value) {
    asm("" : "+x"(value));
    return value;
}

template <class T>
vec3<T> AnyPerpendicular(const vec3<T>& normal) {
    const vec3<T> aboutY(normal.z, 0, -normal.x);
    return IsNegligible(aboutY) ? vec3<T>(-normal.y, normal.x, 0) : aboutY;
}

}  // namespace

template <class T>
Circle<T>::Circle() {
    this->Name(InterfaceID());
}

template <class T>
Circle<T>::Circle(const vec3<T>& center, T radius, const vec3<T>& normal) : mCenter(center) {
    if (!HasDirection(normal)) return;
    Radius(radius);
    Norm(normal);
    this->Name(InterfaceID());
}

template <class T>
Circle<T>::Circle(const vec3<T>& p1, const vec3<T>& p2, const vec3<T>& p3) {
    const auto circle = detail::CircleThrough(p1, p2, p3);
    if (!circle) return;
    mRadius = circle->radius;
    mCenter = circle->center;
    mNormal = circle->normal;
    this->Name(InterfaceID());
}

template <class T>
void Circle<T>::Norm(const vec3<T>& normal) {
    if (HasDirection(normal)) mNormal = NormalizeVec3(normal);
}

template <class T>
void Circle<T>::ComputeRotationMatrix(const vec3<T>& normal, ADevMatrix& matrix) {
    const Frame<T> frame = RotationFrame(normal);
    matrix.Matrix() = mat4<float>(mat3<float>(mat3<T>(frame.x, frame.y, frame.z)), vec3<float>());
}

template <class T>
void Circle<T>::ClosestPointTo(const vec3<T>& point, vec3<T>& closest) const {
    const vec3<T> outward = point - mCenter;
    const vec3<T> direction = IsNegligible(outward) ? AnyPerpendicular(mNormal) : outward;
    closest = mCenter + mRadius * NormalizeVec3(direction);
}

template <class T>
SBox3 Circle<T>::BoundingBox() const {
    const vec3<double> center(mCenter);
    if (mRadius < kTolerance) return {center, center};

    // Along each axis the circle reaches its radius times the sine between that axis and the
    // normal.
    const vec3<double> n(mNormal);
    const vec3<double> sines(std::hypot(n.y, n.z), std::hypot(n.z, n.x), std::hypot(n.x, n.y));
    const vec3<double> reach = mRadius * sines;
    return {center - reach, center + reach};
}

template <class T>
bool Circle<T>::SamplePoints(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                             const ListOfInts& counts, const APrimitiveContext* ctx) const {
    const int count = SampleCount(counts, 0);
    if (!vb || count < 1) return false;

    // Points are measured from the centre, so a small circle keeps its shape far from the origin.
    const PositionWriter out(*vb, -this->RelativeToOffset(mCenter, ctx));
    if (mRadius < kTolerance) {
        for (int i = 0; i < count; ++i) out.Add(vec3<T>());
        return out.IsWhole();
    }

    const AngleTable<T> angles(this->Interval(), kTurn, count);
    if (!angles) return false;
    const Frame<T> frame = Frame<T>::OfNormal(mNormal);
    const vec3<T> x = mRadius * frame.x, y = mRadius * frame.y;
    for (const Angle<T>& angle : angles) out.Add(angle.cos * x + angle.sin * y);
    return out.IsWhole() && this->FinishStrip(ib);
}

template <class T>
vec3<T> Circle<T>::EvaluatePosition(T t, int order, ListOfPoints3D<T>& derivatives) const {
    const vec3<T> point = EvaluatePosition(t);
    detail::SetCircleDerivatives(mNormal, mCenter - point, order, derivatives);
    return point;
}

template <class T>
vec3<T> Circle<T>::EvaluatePosition(T t) const {
    const auto [x, y] = RotationAxes(mNormal);
    const Angle<T> angle = Angle<T>::FromTurns(t);
    return mCenter + mRadius * (InRegister(angle.cos) * x + InRegister(angle.sin) * y);
}

template <class T>
bool Circle<T>::RealizeModelMatrix(SharedMatrix* matrix, const APrimitive* shared,
                                   const APrimitiveContext* ctx) const {
    const auto* unit = PrimitiveCast<Circle>(shared);
    if (!unit) return APrimitive::RealizeModelMatrix(matrix, shared, ctx);
    const T scale = ScaleRatio(mRadius, unit->mRadius);
    return Placement<T>{.prototypeAnchor = unit->RelativeToOffset(unit->mCenter, nullptr),
                        .scale = {scale, scale, 1},
                        .frame = Frame<T>::OfNormal(mNormal),
                        .anchor = this->RelativeToOffset(mCenter, ctx)}
        .WriteTo(matrix);
}

VEK_INSTANTIATE_PRECISIONS(Circle);

}  // namespace VEK::Objects
