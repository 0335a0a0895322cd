#pragma once

#include <array>
#include <cstdint>

#include "vek/curves/EvalDataNurbCrv.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

template <class T>
class NurbsCurve;

/// What a NURBS curve has evaluated at one parameter. The record brings span data of its own, so
/// sequences of evaluations that each use their own record do not disturb one another.
template <class T>
struct PointOnCurveData {
    /// Turns to another parameter, at which nothing is valid yet.
    void MoveTo(T t) {
        mParameter = t;
        mValidOrders = 0;
        if (mEvalData) mEvalData->mComputedOrders = 0;
    }

    T mParameter = 0;
    Owned<EvalDataNurbCrv<T>> mEvalData;  ///< null until the first evaluation
    vec3<T> mPoint;
    std::array<vec3<T>, 4> mDerivatives;  ///< by their order; entry 0 is not used
    std::uint16_t mValidOrders = 0;       ///< bit 0 for the point, bit n for derivative n
};

/// An evaluation record that remembers which curve it serves.
template <class T>
struct PointOnCurve {
    const NurbsCurve<T>* mCurve = nullptr;
    PointOnCurveData<T> mData;
};

}  // namespace VEK::Objects
