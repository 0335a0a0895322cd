#include "vek/memory/AMemoryMonitor.h"

#include <algorithm>
#include <cmath>

#include "vek/core/ObjModel.h"

namespace VEK::Objects {
namespace {

constexpr u64 kUpdateStep = u64{10} * 1024 * 1024;
constexpr float kNegligiblePressure = 1e-6f;

bool ExceedsByAStep(u64 larger, u64 smaller) {
    return larger > smaller && larger - smaller > kUpdateStep;
}

}  // namespace

AMemoryMonitor::Account& AMemoryMonitor::Account::operator=(const Account& other) {
    pressure = other.pressure.load();
    used = other.used.load();
    usedAtLastUpdate = other.usedAtLastUpdate.load();
    limit = other.limit.load();
    return *this;
}

bool AMemoryMonitor::Account::HasRisen() const { return ExceedsByAStep(used, usedAtLastUpdate); }

bool AMemoryMonitor::Account::HasFallen() const { return ExceedsByAStep(usedAtLastUpdate, used); }

void AMemoryMonitor::Account::UpdatePressure(u64 defaultLimit) {
    u64 bytes = limit;
    if (bytes == 0) limit = bytes = defaultLimit;
    pressure = static_cast<float>(static_cast<double>(used) / static_cast<double>(bytes));
}

void AMemoryMonitor::Reset() {
    mDevice = Account(kDefaultDeviceLimit);
    mSystem = Account(kDefaultSystemLimit);
}

float AMemoryMonitor::DeviceMemoryPressure() {
    if (mDevice.pressure < kNegligiblePressure) UpdateDeviceMemoryPressure();
    return mDevice.pressure;
}

void AMemoryMonitor::UpdateDeviceMemoryPressure() {
    mDevice.usedAtLastUpdate = mDevice.used.load();
    mDevice.UpdatePressure(kDefaultDeviceLimit);
}

void AMemoryMonitor::CheckUpdateDevicePressure() {
    if (mDevice.HasRisen() || mDevice.HasFallen()) UpdateDeviceMemoryPressure();
}

void AMemoryMonitor::DeviceMemoryLimit(u64 bytes) {
    mDevice.limit = bytes;
    UpdateDeviceMemoryPressure();
}

void AMemoryMonitor::AddToDeviceMemory(u64 bytes) {
    mDevice.used += bytes;
    CheckUpdateDevicePressure();
}

void AMemoryMonitor::SetDeviceMemory(u64 bytes) {
    mDevice.used = bytes;
    CheckUpdateDevicePressure();
}

void AMemoryMonitor::ReduceFromDeviceMemory(u64 bytes) {
    u64 used = mDevice.used;
    while (!mDevice.used.compare_exchange_weak(used, used - std::min(used, bytes))) {
    }
    CheckUpdateDevicePressure();
}

bool AMemoryMonitor::ReserveDeviceMemory(u64 bytes) {
    const u64 limit = ObjModel::GPUMemoryLimit();
    u64 used = mDevice.used;
    do {
        if (used > limit || bytes > limit - used) return false;
    } while (!mDevice.used.compare_exchange_weak(used, used + bytes));
    CheckUpdateDevicePressure();
    return true;
}

float AMemoryMonitor::SystemMemoryPressure() {
    if (!std::isfinite(mSystem.pressure.load())) UpdateSystemMemoryPressure();
    return mSystem.pressure;
}

void AMemoryMonitor::UpdateSystemMemoryPressure() { mSystem.UpdatePressure(kDefaultSystemLimit); }

void AMemoryMonitor::SystemMemoryLimit(u64 bytes) {
    mSystem.limit = bytes;
    UpdateSystemMemoryPressure();
}

void AMemoryMonitor::AddToSystemMemory(u64 bytes) {
    mSystem.used += bytes;
    if (mSystem.HasRisen()) FollowSystemMemory();
}

void AMemoryMonitor::SetSystemMemory(u64 bytes) {
    mSystem.used = bytes;
    if (mSystem.HasRisen()) FollowSystemMemory();
}

void AMemoryMonitor::ReduceFromSystemMemory(u64 bytes) {
    mSystem.used -= bytes;
    if (mSystem.HasFallen()) FollowSystemMemory();
}

void AMemoryMonitor::FollowSystemMemory() {
    UpdateSystemMemoryPressure();
    mSystem.usedAtLastUpdate = mSystem.used.load();
}

}  // namespace VEK::Objects
