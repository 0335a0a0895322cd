#pragma once

#include "vek/threads/Lock.h"
#include "vek/threads/SpinLock.h"

namespace VEK::Objects::Threads {

class MutexCache;

/// Holds the process-wide mutex of an interned name, between `ObjModel::Initialize` and `Release`.
///
/// `L`, which is `Lock` or `SpinLock`, chooses the kind of mutex for a name that is not in use.
/// Locks of both kinds on one name exclude each other, and the holding thread may lock it again.
template <class L>
class VEK_API NamedLock {
public:
    /// Waits for the name. A null name locks nothing, and neither does one whose mutex cannot be
    /// made (no memory, or the library not started): `IsLocked` tells which.
    explicit NamedLock(UString* name);
    ~NamedLock();

    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    /// Lets go of the present name, and then waits for the new one.
    void Reset(UString* name);

    /// Whether this lock holds its name's mutex; false for a null name and when it could not be
    /// had, in which case the caller runs unprotected unless it stops.
    bool IsLocked() const { return mHeld != nullptr; }

protected:
    /// False when the name's mutex cannot be had.
    bool Acquire();
    void Release();

private:
    UString* mName;
    AMutex* mHeld = nullptr;
    MutexCache* mCache = nullptr;  ///< that of `mHeld`, which the library may have let go since
};

extern template class NamedLock<Lock>;
extern template class NamedLock<SpinLock>;

}  // namespace VEK::Objects::Threads
