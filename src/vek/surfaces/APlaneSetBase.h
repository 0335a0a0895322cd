#pragma once

#include <array>
#include <memory>

#include "vek/core/ARefCounted.h"
#include "vek/core/Identity.h"
#include "vek/surfaces/XPlane.h"

namespace VEK::Objects {

template <class T>
class XPlaneSet;

/// A set of up to eight planes, such as a view volume, whatever its precision. Every set is an
/// `XPlaneSet<float>` or an `XPlaneSet<double>`.
class VEK_API APlaneSetBase : public ARefCounted {
    VEK_IDENTITY(APlaneSetBase, ARefCounted)

public:
    static constexpr int kMaxPlanes = 8;

    /// Both take the device planes away from `other`.
    APlaneSetBase(const APlaneSetBase& other);
    APlaneSetBase& operator=(const APlaneSetBase& other);
    ~APlaneSetBase() override;

    /// A count outside 0 to `kMaxPlanes` is ignored.
    int PlaneCount() const { return mState.count; }
    void PlaneCount(int count);

    /// Bit i enables plane i.
    unsigned short PlaneEnables() const { return mState.enables; }
    void PlaneEnableMask(unsigned short mask) { mState.enables = mask; }

    /// An index outside the 16 bits of the mask reads as off, and cannot be set.
    bool PlaneEnabled(int index) const;
    void PlaneEnabled(int index, bool enabled);

    /// Of the first `PlaneCount` planes.
    int EnabledPlaneCount() const;

    bool IsDoublePrecision() const { return mIsDoublePrecision; }

    /// This set where it has that precision, else null.
    XPlaneSet<float>* GetSingle();
    const XPlaneSet<float>* GetSingle() const;
    XPlaneSet<double>* GetDouble();
    const XPlaneSet<double>* GetDouble() const;

    /// An array that the host makes with `new[]` and the set then owns; null at first.
    XPlane<float>* DevicePlanes() const { return mDevicePlanes.get(); }
    void DevicePlanes(XPlane<float>* planes);

    /// For the host's own use; 0 at first.
    int DeviceSceneStamp() const { return mDeviceSceneStamp; }
    void DeviceSceneStamp(int stamp) { mDeviceSceneStamp = stamp; }

    virtual void DisposeResource() {}

    /// A new set, the caller's own, with the planes of `b` after those of `a`; in double where
    /// either is, and null when memory runs out. Where they do not all fit, those of `b` fill the
    /// free slots but the count stays that of `a`.
    ///
    /// With one set null, or both the same, the result is the other set itself.
    static APlaneSetBase* CombinePlanes(APlaneSetBase* a, APlaneSetBase* b);

private:
    template <class T>
    friend class XPlaneSet;

    /// What every copy of a set takes along, whatever its precision.
    struct State {
        int count = 0;
        unsigned short enables = 0;
        mutable std::array<int, kMaxPlanes> farthestCorners{};
        mutable bool areCornersValid = false;
    };

    APlaneSetBase(const State& state, bool isDoublePrecision);

    State mState;
    bool mIsDoublePrecision;
    int mDeviceSceneStamp = 0;
    mutable std::unique_ptr<XPlane<float>[]> mDevicePlanes;
};

}  // namespace VEK::Objects
