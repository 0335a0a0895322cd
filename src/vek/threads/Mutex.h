#pragma once

#include "vek/threads/AMutex.h"
#include "vek/threads/RecursiveMutex.h"

namespace VEK::Objects::Threads {

/// A `RecursiveMutex` with an identity, held through a `Lock`.
class VEK_API Mutex : public AMutex, public RecursiveMutex {
    VEK_IDENTITY(Mutex, AMutex)
};

}  // namespace VEK::Objects::Threads
