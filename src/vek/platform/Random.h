#pragma once

#include "vek/platform/Types.h"

namespace VEK::Platform {

/// A number for names that others should not guess, from an engine of the calling thread that is
/// seeded once from the system's randomness, and seeded anew in the child of a fork, so that a
/// child never repeats its parent's numbers. Not for keys.
u64 RandomNumber();

}  // namespace VEK::Platform
