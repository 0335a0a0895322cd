/*
 * Defines the bound that marks an empty box and the `SBox3` operations that replace both corners.
 */
#include "vek/math/SBox3.h"

#include "vek/math/Rounding.h"

namespace VEK::Objects {

// Constant initialization lets boxes built during static initialization elsewhere read the final
// value.
constinit vec3<double> detail::PlainBounds::mInfinity(kEmptyBound, kEmptyBound, kEmptyBound);

void detail::PlainBounds::RoundToFloat() { Store(RoundedToFloat(mMin), RoundedToFloat(mMax)); }

void SBox3::Set(const SBox3& other) {
    Store(other.Min(), other.Max());
    mRadius = other.mRadius;
}

Box3 SBox3::ToBox3() const {
    const vec3<float> min(Min()), max(Max());
    return {min.x, min.y, min.z, max.x, max.y, max.z};
}

bool SBox3::IntersectBox(const SBox3& other) {
    // Without this test, x ranges 0 to 1 and 2 to 3 would give the inverted range 2 to 1.
    if (!Intersects(other)) {
        Clear();
        return false;
    }
    Resize(componentMax(Min(), other.Min()), componentMin(Max(), other.Max()));
    return true;
}

}  // namespace VEK::Objects
