#pragma once

#include "vek/platform/Export.h"
#include "vek/platform/Types.h"

namespace VEK::Objects {

/// Reserves device memory on `ObjModel::MemoryMonitor()` for the span of one allocation.
class VEK_API DeviceMemoryPreChecker {
public:
    DeviceMemoryPreChecker() = default;
    DeviceMemoryPreChecker(const DeviceMemoryPreChecker&) = delete;
    DeviceMemoryPreChecker& operator=(const DeviceMemoryPreChecker&) = delete;

    /// Gives back a reservation that it still holds.
    ~DeviceMemoryPreChecker();

    /// Reserves the bytes, or calls `ObjModel::HighDeviceMemPressureMethodCB()` and answers false.
    /// A second reservation is reported and refused. While the check is switched off, the answer is
    /// true and nothing is reserved.
    bool CheckDeviceMemoryAvailable(u64 bytes);

    /// Leaves the reserved bytes to the allocation that has been made.
    void ClearPreAddedSize() { mPreAddedSize = 0; }

    u64 PreAddedMemorySize() const { return mPreAddedSize; }

private:
    u64 mPreAddedSize = 0;
};

}  // namespace VEK::Objects
