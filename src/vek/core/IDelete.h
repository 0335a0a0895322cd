#pragma once

#include "vek/memory/HeapOperators.h"

namespace VEK::Objects {

/// An object that its one owner destroys with a call.
class VEK_API IDelete : public HeapOperators {
protected:
    virtual ~IDelete() = default;

public:
    virtual void Delete() { delete this; }
};

}  // namespace VEK::Objects
