/*
 * Defines the object count and the destructor that the lock classes share.
 */
#include "vek/threads/AMutex.h"

namespace VEK::Objects::Threads {

int AMutex::mNetObjectCount = 0;

AMutex::~AMutex() = default;

}  // namespace VEK::Objects::Threads
