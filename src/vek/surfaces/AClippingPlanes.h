#pragma once

#include <array>

#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Objects {

struct _ClippingPlane {
    vec4<float> plane{1, 0, 0, 0};
    bool enabled = false;
};

/// A fixed table of clip planes for the host, all off at first.
class VEK_API AClippingPlanes {
public:
    static constexpr int kMaxPlanes = 16;

    AClippingPlanes() = default;
    AClippingPlanes(const AClippingPlanes&) = default;
    AClippingPlanes& operator=(const AClippingPlanes&) = default;
    virtual ~AClippingPlanes() = default;

    _ClippingPlane* Planes() { return mPlanes.data(); }
    const _ClippingPlane* Planes() const { return mPlanes.data(); }

private:
    std::array<_ClippingPlane, kMaxPlanes> mPlanes;
};

}  // namespace VEK::Objects
