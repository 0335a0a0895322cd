#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A host's object that can give memory back; see `AMemoryScheduler`.
class VEK_API IFreeCrawlable {
public:
    /// Asks the object to free this share, from 0 to 100, of what it holds.
    virtual void FreeCrawl(float percent) = 0;

protected:
    virtual ~IFreeCrawlable() = default;
};

}  // namespace VEK::Objects
