/*
 * Converts weights, corners and sides to the stored pair A and B, leaving C implied as the rest up
 * to 1. Constructors and side projection share the helpers below.
 */
#include "vek/math/BaryPoint.h"

#include <algorithm>

namespace VEK::Objects {
namespace {

template <class T>
BaryPoint Normalized(T a, T b, T c) {
    const T sum = a + b + c;
    // A zero sum leaves A and B as given: (1, -1, 0) is stored as 1 and -1, and C reads as 1.
    const T divisor = sum == 0 ? 1 : sum;
    return {static_cast<float>(a / divisor), static_cast<float>(b / divisor)};
}

BaryPoint AlongSide(int side, float t) {
    switch (side) {
        case 0: return {1 - t, t};
        case 1: return {0.0f, 1 - t};
        default: return {t, 0.0f};
    }
}

}  // namespace

constinit const BaryPoint BaryPoint::mCenter(1.0f / 3, 1.0f / 3);

BaryPoint::BaryPoint(float a, float b, float c) : BaryPoint(Normalized(a, b, c)) {}
BaryPoint::BaryPoint(double a, double b, double c) : BaryPoint(Normalized(a, b, c)) {}
BaryPoint::BaryPoint(int side, float t) : BaryPoint(AlongSide(side, t)) {}

BaryPoint BaryPoint::Interpolate(BaryPoint p, BaryPoint q, float t) {
    return {(1 - t) * p.mU + t * q.mU, (1 - t) * p.mV + t * q.mV};
}

void BaryPoint::SetSide(int side, float t) {
    if (side >= 0 && side < 3) *this = AlongSide(side, t);
}

int BaryPoint::ClosestCorner() const {
    if (A() >= B() && A() >= C()) return 0;
    return B() >= C() ? 1 : 2;
}

BaryPoint BaryPoint::ProjectToSide() const {
    // The smallest weight is at most about 1/3, so the divisors stay clear of 0. (0.5, 0.2, 0.3)
    // drops B and gives A = 0.5 / 0.8 = 0.625.
    if (C() < std::min(A(), B())) return AlongSide(0, B() / (1 - C()));
    if (B() < A()) return AlongSide(2, A() / (1 - B()));
    return AlongSide(1, C() / (1 - A()));
}

}  // namespace VEK::Objects
