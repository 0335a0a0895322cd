#pragma once

#include <atomic>

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"
#include "vek/threads/Mutex.h"

namespace VEK::Objects {

/// The accounts of the system and device memory that a host reports, in bytes, from any thread.
///
/// A pressure is used / limit. It follows the used bytes lazily, once they have moved by more than
/// 10 MiB. A limit of 0 becomes the default: 1 GiB for the device, 2 GiB for the system.
class VEK_API AMemoryMonitor {
public:
    /// Nothing used, default limits.
    void Reset();

    /// Recomputed at every call for as long as it is below 1e-6.
    float DeviceMemoryPressure();
    void UpdateDeviceMemoryPressure();

    /// Updates the pressure if the used bytes have moved far enough, up or down.
    void CheckUpdateDevicePressure();

    u64 GetUsedDeviceMemory() const { return mDevice.used; }
    u64 DeviceMemoryLimit() const { return mDevice.limit; }
    void DeviceMemoryLimit(u64 bytes);
    void AddToDeviceMemory(u64 bytes);
    void SetDeviceMemory(u64 bytes);

    /// Stops at 0.
    void ReduceFromDeviceMemory(u64 bytes);

    /// Adds the bytes only if the total stays within `ObjModel::GPUMemoryLimit()`.
    bool ReserveDeviceMemory(u64 bytes);

    float SystemMemoryPressure();
    void UpdateSystemMemoryPressure();

    u64 GetUsedSystemMemory() const { return mSystem.used; }
    u64 SystemMemoryLimit() const { return mSystem.limit; }
    void SystemMemoryLimit(u64 bytes);
    void AddToSystemMemory(u64 bytes);

    /// Only a rise updates the pressure.
    void SetSystemMemory(u64 bytes);

    /// Does not stop at 0: the count wraps around.
    void ReduceFromSystemMemory(u64 bytes);

private:
    static constexpr u64 kDefaultDeviceLimit = u64{1} << 30;
    static constexpr u64 kDefaultSystemLimit = u64{2} << 30;

    struct VEK_API Account {
        explicit Account(u64 bytes) : limit(bytes) {}
        Account(const Account& other) { *this = other; }
        Account& operator=(const Account& other);

        bool HasRisen() const;
        bool HasFallen() const;
        void UpdatePressure(u64 defaultLimit);

        std::atomic<float> pressure = 0.0f;
        std::atomic<u64> used = 0;
        std::atomic<u64> usedAtLastUpdate = 0;
        std::atomic<u64> limit = 0;
    };

    void FollowSystemMemory();

    Account mDevice{kDefaultDeviceLimit};
    Account mSystem{kDefaultSystemLimit};
    Threads::Mutex mSyncRoot;
};

}  // namespace VEK::Objects
