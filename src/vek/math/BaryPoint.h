#pragma once

#include <concepts>

#include "vek/math/BaryVector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A point in the plane of a triangle, as the weights A, B and C of corners 0, 1 and 2. They sum
/// to 1. Side k runs from corner k to the next.
class VEK_API BaryPoint {
public:
    static const BaryPoint mCenter;

    /// Corner 2.
    constexpr BaryPoint() = default;
    constexpr BaryPoint(float u, float v) : mU(u), mV(v) {}

    /// The weights are divided by their sum, unless that is 0. Whole numbers count as doubles.
    BaryPoint(float a, float b, float c);
    BaryPoint(double a, double b, double c);
    template <std::integral I>
    BaryPoint(I a, I b, I c) : BaryPoint(double(a), double(b), double(c)) {}

    /// A corner, and the point at `t` along a side. A number out of range counts as 2.
    explicit BaryPoint(int corner) : mU(corner == 0 ? 1 : 0), mV(corner == 1 ? 1 : 0) {}
    BaryPoint(int side, float t);

    static const BaryPoint& Center() { return mCenter; }

    /// `p` at 0 and `q` at 1.
    static BaryPoint Interpolate(BaryPoint p, BaryPoint q, float t);
    static BaryPoint Average(BaryPoint p, BaryPoint q) { return Interpolate(p, q, 0.5f); }

    void Set(BaryPoint other) { *this = other; }
    void Set(float a, float b, float c) { *this = BaryPoint(a, b, c); }
    void SetCorner(int corner) { *this = BaryPoint(corner); }

    /// A side out of range changes nothing.
    void SetSide(int side, float t);

    float A() const { return mU; }
    float B() const { return mV; }
    float C() const { return 1 - mU - mV; }

    /// C takes up a change of A or B, and A a change of C.
    void A(float a) { mU = a; }
    void B(float b) { mV = b; }
    void C(float c) { mU -= mU + mV + c - 1; }

    /// A, B or C. Any other index is reported and gives 0.
    float operator[](int i) const { return i == 2 ? C() : FromCorner2()[i]; }

    /// The corner with the largest weight; ties go to the lower one.
    int ClosestCorner() const;
    BaryPoint ProjectToCorner() const { return BaryPoint(ClosestCorner()); }

    /// Drops the smallest weight, the first of equals, and scales the other two to sum to 1.
    BaryPoint ProjectToSide() const;

    bool operator==(const BaryPoint&) const = default;
    bool Equals(BaryPoint other) const { return *this == other; }

    /// Whether all three weights differ by strictly less than `tolerance`.
    bool Equals(BaryPoint other, float tolerance) const {
        return FromCorner2().Equals(other.FromCorner2(), tolerance);
    }

    /// Exactly on the line of a side. A point of a side is neither inside nor outside.
    bool IsEdge() const { return mU == 0 || mV == 0 || mU + mV == 1; }
    bool InsideTriangle() const { return mU > 0 && mV > 0 && mU + mV < 1; }
    bool OutsideTriangle() const { return mU < 0 || mV < 0 || mU + mV > 1; }
    bool NearlyInsideTriangle(float tolerance) const {
        return mU >= -tolerance && mV >= -tolerance && mU + mV <= 1 + tolerance;
    }

    BaryPoint operator+(BaryVector step) const { return {mU + step.A(), mV + step.B()}; }
    BaryPoint operator-(BaryVector step) const { return {mU - step.A(), mV - step.B()}; }
    BaryVector operator-(BaryPoint other) const { return {mU - other.mU, mV - other.mV}; }

private:
    BaryVector FromCorner2() const { return {mU, mV}; }

    float mU = 0;
    float mV = 0;
};

}  // namespace VEK::Objects
