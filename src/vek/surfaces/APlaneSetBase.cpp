/*
 * Keeps the count, the enable bits and the device array of a plane set, and leaves the planes
 * themselves to `XPlaneSet`. The precision flag, which assignment leaves alone, tells the derived
 * class, and the downcasts rest on it. Reading, setting and counting enable bits share one mask
 * helper. The device array has a single owner, so copying moves it, even out of a const source.
 */
#include "vek/surfaces/APlaneSetBase.h"

#include <bit>
#include <limits>
#include <utility>

#include "vek/containers/Elements.h"
#include "vek/surfaces/XPlaneSet.h"

namespace VEK::Objects {
namespace {

// An index outside 0 to 15 gives no bit, so a test reads off and a set or clear leaves the mask as
// it was.
unsigned MaskBit(int index) {
    return detail::IsBelow(index, std::numeric_limits<unsigned short>::digits) ? 1u << index : 0;
}

}  // namespace

APlaneSetBase::APlaneSetBase(const State& state, bool isDoublePrecision)
    : mState(state), mIsDoublePrecision(isDoublePrecision) {}

APlaneSetBase::APlaneSetBase(const APlaneSetBase& other)
    : APlaneSetBase(other.mState, other.mIsDoublePrecision) {
    *this = other;
}

APlaneSetBase& APlaneSetBase::operator=(const APlaneSetBase& other) {
    // The precision stays: it says which class this object is.
    mState = other.mState;
    mDeviceSceneStamp = other.mDeviceSceneStamp;
    // Releasing first keeps self-assignment whole: the set is briefly without its array, then
    // takes the same pointer back.
    DevicePlanes(other.mDevicePlanes.release());
    return *this;
}

APlaneSetBase::~APlaneSetBase() = default;

void APlaneSetBase::PlaneCount(int count) {
    if (count >= 0 && count <= kMaxPlanes) mState.count = count;
}

bool APlaneSetBase::PlaneEnabled(int index) const { return mState.enables & MaskBit(index); }

void APlaneSetBase::PlaneEnabled(int index, bool enabled) {
    const unsigned bit = MaskBit(index);
    PlaneEnableMask(enabled ? mState.enables | bit : mState.enables & ~bit);
}

int APlaneSetBase::EnabledPlaneCount() const {
    // A count of 3 gives bit 8, less one is 7, which keeps planes 0 to 2. A count of 0 gives an
    // empty mask.
    return std::popcount(mState.enables & (MaskBit(mState.count) - 1));
}

XPlaneSet<float>* APlaneSetBase::GetSingle() {
    return const_cast<XPlaneSet<float>*>(std::as_const(*this).GetSingle());
}

const XPlaneSet<float>* APlaneSetBase::GetSingle() const {
    return mIsDoublePrecision ? nullptr : static_cast<const XPlaneSet<float>*>(this);
}

XPlaneSet<double>* APlaneSetBase::GetDouble() {
    return const_cast<XPlaneSet<double>*>(std::as_const(*this).GetDouble());
}

const XPlaneSet<double>* APlaneSetBase::GetDouble() const {
    return mIsDoublePrecision ? static_cast<const XPlaneSet<double>*>(this) : nullptr;
}

void APlaneSetBase::DevicePlanes(XPlane<float>* planes) {
    // Resetting to the pointer already held would delete the array and keep its address, so that
    // case does nothing.
    if (planes != DevicePlanes()) mDevicePlanes.reset(planes);
}

APlaneSetBase* APlaneSetBase::CombinePlanes(APlaneSetBase* a, APlaneSetBase* b) {
    if (!a) return b;
    if (!b || b == a) return a;
    if (a->IsDoublePrecision() || b->IsDoublePrecision()) return XPlaneSet<double>::Joined(*a, *b);
    return XPlaneSet<float>::Joined(*a, *b);
}

}  // namespace VEK::Objects
