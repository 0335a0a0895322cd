/*
 * Books bytes with the memory monitor ahead of an allocation and remembers the amount, which the
 * destructor returns unless ClearPreAddedSize has zeroed it.
 */
#include "vek/memory/DeviceMemoryPreChecker.h"

#include "vek/core/ObjModel.h"
#include "vek/memory/AMemoryMonitor.h"

namespace VEK::Objects {

DeviceMemoryPreChecker::~DeviceMemoryPreChecker() {
    if (mPreAddedSize != 0) ObjModel::MemoryMonitor().ReduceFromDeviceMemory(mPreAddedSize);
}

bool DeviceMemoryPreChecker::CheckDeviceMemoryAvailable(u64 bytes) {
    if (!ObjModel::ForceCheckOnMemoryAvailableBeforeAllocation()) return true;
    // A second amount would overwrite the first, which could then no longer be given back.
    if (mPreAddedSize != 0) {
        ObjModel::Error(L"Check device memory again before clear pre added size.\n");
        return false;
    }
    if (!ObjModel::MemoryMonitor().ReserveDeviceMemory(bytes)) {
        if (const auto onHighPressure = ObjModel::HighDeviceMemPressureMethodCB()) onHighPressure();
        return false;
    }
    mPreAddedSize = bytes;
    return true;
}

}  // namespace VEK::Objects
