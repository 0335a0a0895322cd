#pragma once

#include <concepts>

#include "vek/math/BoxShape.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects::detail {

/// The two corners of an `SBox3`.
class VEK_API PlainBounds {
public:
    /// The minimum of the empty box, and the negated maximum. Changing it changes which boxes
    /// count as empty.
    static vec3<double> mInfinity;

    const vec3<double>& Min() const { return mMin; }
    const vec3<double>& Max() const { return mMax; }

    /// Looks at x only. A box with any other minimum above its maximum is inverted, not empty.
    bool IsEmpty() const { return mMin.x == mInfinity.x && mMax.x == -mInfinity.x; }

protected:
    using Direction = vec3<float>;

    PlainBounds() = default;
    PlainBounds(const vec3<double>& min, const vec3<double>& max) : mMin(min), mMax(max) {}

    static vec3<double> Infinity() { return mInfinity; }

    void Store(vec3<double> min, vec3<double> max) {
        mMin = min;
        mMax = max;
    }

    /// Float points leave float bounds. An empty box is not rounded: it would stop being empty.
    template <class T>
    void Grow(int count, const vec3<T>* points) {
        if (std::same_as<T, float> && !IsEmpty()) RoundToFloat();
        vec3<double> min = mMin, max = mMax;
        for (int i = 0; i < count; ++i) {
            min = componentMin(min, vec3<double>(points[i]));
            max = componentMax(max, vec3<double>(points[i]));
        }
        Store(min, max);
    }

    bool IsApartFrom(const PlainBounds& other) const {
        return mMin.x > other.mMax.x || other.mMin.x > mMax.x || mMin.y > other.mMax.y ||
               other.mMin.y > mMax.y || mMin.z > other.mMax.z || other.mMin.z > mMax.z;
    }

    template <class T>
    static vec3<double> DivideByW(const vec4<T>& p) {
        if (p.w != 0) return vec3<double>(p.xyz() * (1 / p.w));
        const auto toHorizon = [](T c) -> double {
            return c > 0 ? kHorizon : c < 0 ? -kHorizon : 0;
        };
        return componentwise(toHorizon, p.xyz());
    }

private:
    void RoundToFloat();

    vec3<double> mMin = mInfinity;
    vec3<double> mMax = -mInfinity;
};

}  // namespace VEK::Objects::detail
