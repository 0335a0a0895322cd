#pragma once

#include <functional>
#include <unordered_map>
#include <utility>

#include "vek/containers/ArrayList.h"
#include "vek/memory/IFreeCrawlable.h"
#include "vek/memory/ProtocolAllocator.h"

namespace VEK::Objects {

using FreeCrawlablesList = _ArrayList<IFreeCrawlable*>;

/// The objects that can give memory back, under keys of the host's choice, such as one for each
/// device. It does not own them, and the host serialises its calls.
class VEK_API AMemoryScheduler {
public:
    /// Registers the object once under the key. Null is ignored; so is an object for which there is
    /// no memory, unless `std::bad_alloc` passes.
    void Add(u64 key, IFreeCrawlable* object);

    /// An object may remove itself while it is being crawled.
    void Remove(u64 key, IFreeCrawlable* object);

    /// Removes every registration.
    void Reset();

    /// Calls every object once for each of its keys; within a key, in the order of registration.
    void FreeCrawl(float percent);
    void DeviceFreeCrawl(u64 key, float percent);

    /// 1, except during out-of-memory recovery, whose rounds lower it towards 0 so that the objects
    /// can free more as the final failure nears.
    float AgeLimitPercent() const { return mAgeLimitPercent; }
    void AgeLimitPercent(float share) { mAgeLimitPercent = share; }

    /// Kept for the host.
    bool MultipleDevicesCoexist() const { return mMultipleDevicesCoexist; }
    void MultipleDevicesCoexist(bool coexist) { mMultipleDevicesCoexist = coexist; }

private:
    std::unordered_map<u64, FreeCrawlablesList, std::hash<u64>, std::equal_to<u64>,
                       ProtocolAllocator<std::pair<const u64, FreeCrawlablesList>>>
        mLists;
    float mAgeLimitPercent = 1.0f;
    bool mMultipleDevicesCoexist = false;
};

}  // namespace VEK::Objects
