#pragma once

#include "vek/platform/CriticalSection.h"

namespace VEK::Objects::Threads {

/// A bare critical section with `lock`, `try_lock` and `unlock`. Its owner may enter again and
/// must leave as often. A copy is a new, unlocked mutex, and assignment changes nothing.
class VEK_API RecursiveMutex : public Platform::CriticalSection {
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) noexcept : CriticalSection() {}
    RecursiveMutex& operator=(const RecursiveMutex&) noexcept { return *this; }
};

}  // namespace VEK::Objects::Threads
