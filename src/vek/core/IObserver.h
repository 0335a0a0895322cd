#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

class Observable;
class UString;

/// A listener of an `Observable`.
class VEK_API IObserver {
protected:
    virtual ~IObserver() = default;

public:
    /// Runs on the notifying thread, which holds the mutex of `source`.
    virtual void Notify(UString* event, Observable* source) = 0;
};

}  // namespace VEK::Objects
