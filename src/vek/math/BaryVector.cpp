/*
 * Stores a difference of barycentric points as A and B, with C implied by the zero sum. Input that
 * breaks this sum is corrected by spreading the excess evenly.
 */
#include "vek/math/BaryVector.h"

#include <cmath>

#include "vek/core/ObjModel.h"

namespace VEK::Objects {
namespace {

template <class T>
BaryVector WithoutMean(T a, T b, T c) {
    // (1, 2, 6) has mean 3 and becomes (-2, -1, 3).
    const T mean = (a + b + c) / 3;
    return {static_cast<float>(a - mean), static_cast<float>(b - mean)};
}

}  // namespace

constinit const BaryVector BaryVector::mZero;

BaryVector::BaryVector(float a, float b, float c) : BaryVector(WithoutMean(a, b, c)) {}
BaryVector::BaryVector(double a, double b, double c) : BaryVector(WithoutMean(a, b, c)) {}

void BaryVector::C(float c) {
    // Setting C to 1 on (1, 2, -3) gives a share of 2, and so (-1, 0, 1).
    const float share = (mU + mV + c) / 2;
    mU -= share;
    mV -= share;
}

float BaryVector::operator[](int i) const {
    switch (i) {
        case 0: return A();
        case 1: return B();
        case 2: return C();
        default: ObjModel::Error(L"index out of range"); return 0;
    }
}

bool BaryVector::Equals(BaryVector other, float tolerance) const {
    return std::abs(other.mU - mU) < tolerance && std::abs(other.mV - mV) < tolerance &&
           std::abs(other.mV + other.mU - mU - mV) < tolerance;
}

}  // namespace VEK::Objects
