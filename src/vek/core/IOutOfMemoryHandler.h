#pragma once

#include "vek/core/IDelete.h"

namespace VEK::Objects {

/// The kind of memory that has run out.
enum EOutOfMemoryIn : int {
    kSystemMemory = 1,
    kDeviceMemory = 16,
    kOtherDeviceMemory = 4096,  ///< only hosts pass it
};

/// The host's out-of-memory hook; see `ObjModel::OutOfMemoryHandler`.
///
/// Its calls are part of the recovery: an allocation of the library that fails inside them gets no
/// recovery of its own and throws `std::bad_alloc` at once, and a report without memory is dropped.
/// A call for a failed allocation of the library holds the lock that every other thread's recovery
/// waits for: the handler must not wait for another thread's allocation (a thread it joins, say).
class VEK_API IOutOfMemoryHandler : public IDelete {
protected:
    ~IOutOfMemoryHandler() override = default;

public:
    /// Asked, once the library's own recovery is exhausted, whether another attempt may follow.
    virtual bool RetryOutOfMemory(EOutOfMemoryIn where, int attempt) = 0;

    /// Told of a final failure.
    virtual void HandleOutOfMemory(EOutOfMemoryIn where) = 0;

    /// For the host's own use; the library never calls it.
    virtual void HandleLowMemory(EOutOfMemoryIn where) = 0;
};

}  // namespace VEK::Objects
