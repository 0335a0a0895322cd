#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// A walk over a collection that a host implements.
class VEK_API IIterator {
public:
    virtual ~IIterator() = default;

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool IsDone() const = 0;
    virtual void* Current() const = 0;
};

class VEK_API IEnumerable {
public:
    virtual ~IEnumerable() = default;

    /// The caller deletes it.
    virtual IIterator* CreateIterator() = 0;
};

}  // namespace VEK::Objects
