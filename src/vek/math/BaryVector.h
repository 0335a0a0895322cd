#pragma once

#include <concepts>

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// The difference of two barycentric points: three components A, B and C that sum to zero.
class VEK_API BaryVector {
public:
    static const BaryVector mZero;

    constexpr BaryVector() = default;
    constexpr BaryVector(float u, float v) : mU(u), mV(v) {}

    /// The mean of the three is taken off each. Whole numbers count as doubles.
    BaryVector(float a, float b, float c);
    BaryVector(double a, double b, double c);
    template <std::integral I>
    BaryVector(I a, I b, I c) : BaryVector(double(a), double(b), double(c)) {}

    static const BaryVector& Zero() { return mZero; }

    void Set(BaryVector other) { *this = other; }
    void Set(float a, float b, float c) { *this = BaryVector(a, b, c); }

    float A() const { return mU; }
    float B() const { return mV; }
    float C() const { return 0 - mU - mV; }

    /// C takes up a change of A or B; A and B share a change of C.
    void A(float a) { mU = a; }
    void B(float b) { mV = b; }
    void C(float c);

    /// A, B or C. Any other index is reported and gives 0.
    float operator[](int i) const;

    bool operator==(const BaryVector&) const = default;
    bool Equals(BaryVector other) const { return *this == other; }

    /// Whether all three components differ by strictly less than `tolerance`.
    bool Equals(BaryVector other, float tolerance) const;

private:
    float mU = 0;
    float mV = 0;
};

}  // namespace VEK::Objects
