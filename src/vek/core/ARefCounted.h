#pragma once

#include <atomic>

#include "vek/core/IBaseInterface.h"
#include "vek/core/Identity.h"
#include "vek/memory/HeapOperators.h"

namespace VEK::Objects {

/// An object that deletes itself when its last reference is released, on whichever thread.
///
/// The count belongs to the object, not to its value: a copy starts at 0, and assignment leaves the
/// target's count alone.
class VEK_API ARefCounted : public HeapOperators, public IBaseInterface {
    VEK_IDENTITY(ARefCounted, IBaseInterface)

protected:
    /// Reports "reference counting problem" unless the count is 0.
    ~ARefCounted() override;

    virtual void Delete();

public:
    ARefCounted() = default;
    explicit ARefCounted(int count) : mRefCount(count) {}
    ARefCounted(const ARefCounted&) noexcept : HeapOperators(), IBaseInterface() {}
    ARefCounted& operator=(const ARefCounted&) noexcept { return *this; }

    virtual void AddRef() { ++mRefCount; }

    /// Deletes the object when the count falls from 1 to 0.
    virtual void ReleaseRef() {
        if (mRefCount.fetch_sub(1) == 1) Delete();
    }

    /// Sets the count; deletes nothing.
    virtual void RefCount(int count) { mRefCount = count; }
    virtual int RefCount() const { return mRefCount; }

    /// The number of live objects of the class, where it counts them.
    virtual int CurObjectCount() const = 0;

private:
    std::atomic<int> mRefCount = 0;
};

}  // namespace VEK::Objects
