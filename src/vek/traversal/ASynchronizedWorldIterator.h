#pragma once

#include <atomic>

#include "vek/memory/HeapOperators.h"
#include "vek/traversal/ITraversalSyncObject.h"
#include "vek/traversal/IWorldIterator.h"

namespace VEK::Objects {

/// The base of an iterator that lives until its creator and every traversal have let go of it, on
/// whichever threads. It starts with one hold, the creator's.
class VEK_API ASynchronizedWorldIterator : public IWorldIterator,
                                           public ITraversalSyncObject,
                                           public HeapOperators {
public:
    ASynchronizedWorldIterator() = default;

    /// A copy starts with as many holds as its source has; assignment leaves the target's alone.
    ASynchronizedWorldIterator(const ASynchronizedWorldIterator& other);
    ASynchronizedWorldIterator& operator=(const ASynchronizedWorldIterator& other);

    /// True while there is more than one hold.
    bool IsNextDeferred() const override { return mHolds > 1; }

    ITraversalSyncObject* SyncObject() override { return this; }

    /// Gives back the creator's hold.
    void Delete() override;

    void SetToTraversal() override { ++mHolds; }

    /// The last hold ends the iterator through `Delete`.
    void ClearFromTraversal() override;

protected:
    ~ASynchronizedWorldIterator() override = default;

private:
    std::atomic<int> mHolds = 1;
};

}  // namespace VEK::Objects
