#pragma once

#include <new>

#include "vek/math/BoxShape.h"
#include "vek/math/Vector.h"
#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Objects {

/// Two doubles in one 16-byte register, read as `pair[0]` and `pair[1]`.
using PackedPair = double __attribute__((vector_size(16)));

namespace detail {

/// The two corners of a `VBox3` or `VRBox3`, as three packed pairs.
class VEK_API PackedBounds {
public:
    /// The bounds of the empty box.
    static constexpr PackedPair mXYInfinity = {kEmptyBound, kEmptyBound};
    static constexpr PackedPair mXYMInfinity = {-kEmptyBound, -kEmptyBound};
    static constexpr PackedPair mZInfinity = mXYInfinity;
    static constexpr PackedPair mZMInfinity = mXYMInfinity;

    /// From the language runtime, because the allocation protocol aligns to 8 only. Failure throws
    /// `std::bad_alloc` with no attempt at recovery.
    static void* operator new(size_t size) { return ::operator new(size, kAlignment); }
    static void* operator new[](size_t size) { return ::operator new[](size, kAlignment); }
    static void operator delete(void* block) noexcept { ::operator delete(block, kAlignment); }
    static void operator delete[](void* block) noexcept { ::operator delete[](block, kAlignment); }

    vec3<double> Min() const { return {mMinXY[0], mMinXY[1], mZ[0]}; }
    vec3<double> Max() const { return {mMaxXY[0], mMaxXY[1], mZ[1]}; }

    /// Looks at x only. A box with any other minimum above its maximum is inverted, not empty.
    bool IsEmpty() const { return mMinXY[0] == mXYInfinity[0] && mMaxXY[0] == mXYMInfinity[0]; }

protected:
    using Direction = vec3<double>;

    PackedBounds() = default;
    PackedBounds(const vec3<double>& min, const vec3<double>& max) { Store(min, max); }

    static vec3<double> Infinity() { return {mXYInfinity[0], mXYInfinity[1], mZInfinity[1]}; }

    void Store(const vec3<double>& min, const vec3<double>& max) {
        mMinXY = PackedPair{min.x, min.y};
        mMaxXY = PackedPair{max.x, max.y};
        mZ = PackedPair{min.z, max.z};
    }

    template <class T>
    void Grow(int count, const vec3<T>* points) {
        // With the maximum z negated, one packed minimum serves both z bounds.
        constexpr PackedPair kFlip = {1, -1};
        PackedPair minXY = mMinXY, maxXY = mMaxXY, flippedZ = mZ * kFlip;
        for (int i = 0; i < count; ++i) {
            const PackedPair xy = {points[i].x, points[i].y};
            const PackedPair z = static_cast<double>(points[i].z) * kFlip;
            minXY = xy < minXY ? xy : minXY;
            maxXY = xy > maxXY ? xy : maxXY;
            flippedZ = z < flippedZ ? z : flippedZ;
        }
        mMinXY = minXY;
        mMaxXY = maxXY;
        mZ = flippedZ * kFlip;
    }

    bool IsApartFrom(const PackedBounds& other) const {
        const PackedPair minZ = {mZ[0], other.mZ[0]}, oppositeMaxZ = {other.mZ[1], mZ[1]};
        const auto apart =
            (mMinXY > other.mMaxXY) | (other.mMinXY > mMaxXY) | (minZ > oppositeMaxZ);
        return (apart[0] | apart[1]) != 0;
    }

    template <class T>
    static vec3<double> DivideByW(const vec4<T>& p) {
        if (p.w != 0) return vec3<double>(p.xyz()) * (1.0 / p.w);
        return componentwise([](T c) -> double { return c > 0 ? kHorizon : -kHorizon; }, p.xyz());
    }

private:
    static constexpr std::align_val_t kAlignment{alignof(PackedPair)};

    PackedPair mMinXY = mXYInfinity;
    PackedPair mMaxXY = mXYMInfinity;
    PackedPair mZ = {kEmptyBound, -kEmptyBound};  ///< minimum, maximum
};

}  // namespace detail
}  // namespace VEK::Objects
