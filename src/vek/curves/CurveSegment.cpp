#include "vek/curves/CurveSegment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "vek/primitives/ParamSteps.h"
#include "vek/primitives/SampleCounts.h"
#include "vek/primitives/VertexWriter.h"

namespace VEK::Objects {
namespace {

constexpr int kLargestTabledFactorial = 32;

template <class T>
constexpr auto kFactorials = [] {
    std::array<T, kLargestTabledFactorial + 1> table{1};
    for (int n = 1; n <= kLargestTabledFactorial; ++n) table[n] = n * table[n - 1];
    return table;
}();

// A Bernstein polynomial of high degree is a huge binomial times tiny powers. The range of long
// double holds them apart until they are multiplied.

long double Binomial(int n, int i) {
    if (i < 0 || i > n) return 0;
    long double binomial = 1;
    for (int k = 0; k < std::min(i, n - i) && std::isfinite(binomial); ++k) {
        binomial = binomial * (n - k) / (k + 1);
    }
    return binomial;
}

long double Power(long double base, int exponent) {
    long double power = 1;
    for (; exponent > 0; exponent /= 2, base *= base) {
        if (exponent % 2 != 0) power *= base;
    }
    return power;
}

long double Bernstein(int n, int i, long double t) {
    if (i < 0 || i > n) return 0;
    return Binomial(n, i) * Power(t, i) * Power(1 - t, n - i);
}

}  // namespace

template <class T>
CurveSegment<T>::CurveSegment(int degree, detail::SplineArray<vec3<T>> controlPoints)
    : mDegree(degree), mOrder(detail::OrderOf(degree)), mControlPoints(std::move(controlPoints)) {}

template <class T>
vec3<T> CurveSegment<T>::EvaluatePosition(T t) const {
    return Position(t);
}

template <class T>
vec3<T> CurveSegment<T>::EvaluatePosition(T t, int n, ListOfPoints3D<T>& derivatives) const {
    derivatives.Clear();
    if (n >= 1) derivatives.Add(PositionD(t));
    if (n >= 2) derivatives.Add(PositionDD(t));
    return Position(t);
}

template <class T>
vec3<T> CurveSegment<T>::Evaluated(const vec3<T>* orders, int n, ListOfPoints3D<T>& derivatives) {
    derivatives.Clear();
    for (int k = 1; k <= std::min(n, 2); ++k) derivatives.Add(orders[k]);
    return orders[0];
}

template <class T>
const vec3<T>* CurveSegment<T>::GetControlPoints() const {
    return mControlPoints.data();
}

template <class T>
int CurveSegment<T>::GetNumberControlPoints() const {
    return PointCount();
}

template <class T>
vec3<T> CurveSegment<T>::Tangent(T t) const {
    return PositionD(t);
}

template <class T>
vec3<T> CurveSegment<T>::Normal(T t) const {
    return cross(PositionD(t), Binormal(t));
}

template <class T>
vec3<T> CurveSegment<T>::Binormal(T t) const {
    return cross(PositionD(t), PositionDD(t));
}

template <class T>
T CurveSegment<T>::Factrl(int n) {
    if (n < 0) return 0;
    T factorial = kFactorials<T>[std::min(n, kLargestTabledFactorial)];
    for (int k = kLargestTabledFactorial; k < n && std::isfinite(factorial); ++k) {
        factorial *= k + 1;
    }
    return factorial;
}

template <class T>
T CurveSegment<T>::Ni(int n, int i) {
    return static_cast<T>(Binomial(n, i));
}

template <class T>
T CurveSegment<T>::BersteinBasis(int n, int i, T t) {
    return static_cast<T>(Bernstein(n, i, t));
}

template <class T>
void CurveSegment<T>::BersteinBasis(int n, int i, T t, T* value, T* d1, T*, T*) {
    if (value) *value = BersteinBasis(n, i, t);
    if (!d1) return;
    const bool varies = n > 0 && i >= 0;
    *d1 = varies ? static_cast<T>(n * (Bernstein(n - 1, i - 1, t) - Bernstein(n - 1, i, t))) : 0;
}

template <class T>
SBox3 CurveSegment<T>::ControlPolygonBox() const {
    SBox3 box;
    box.IncludePoints(GetNumberControlPoints(), GetControlPoints());
    return box;
}

template <class T>
vec3<double> CurveSegment<T>::FirstControlPoint() const {
    return GetNumberControlPoints() > 0 ? vec3<double>(*GetControlPoints()) : vec3<double>();
}

template <class T>
T CurveSegment<T>::CurvatureFromDerivatives(T t) const {
    const vec3<double> velocity(PositionD(t));
    const double speed = length(velocity);
    if (speed == 0) return 0;
    const double bending = length(cross(velocity / speed, vec3<double>(PositionDD(t))));
    return static_cast<T>(bending / speed / speed);
}

template <class T>
bool CurveSegment<T>::SampleStrip(T start, T end, IVertexBufferBuilder* vb, IIndexBufferBuilder* ib,
                                  const ListOfInts& counts, const APrimitiveContext* ctx) const {
    if (!vb || !HasArrays()) return false;
    const PositionWriter out(*vb, this->ActiveGeometryOffset(ctx));
    for (const T fraction : ParamSteps<T>(this->Interval(), SampleCount(counts, 0))) {
        out.Add(Position(std::lerp(start, end, fraction)));
    }
    return out.IsWhole() && this->FinishStrip(ib);
}

VEK_INSTANTIATE_PRECISIONS(CurveSegment);

}  // namespace VEK::Objects
