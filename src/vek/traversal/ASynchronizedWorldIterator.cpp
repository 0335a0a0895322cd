#include "vek/traversal/ASynchronizedWorldIterator.h"

namespace VEK::Objects {

ASynchronizedWorldIterator::ASynchronizedWorldIterator(const ASynchronizedWorldIterator& other)
    : IWorldIterator(), ITraversalSyncObject(other), HeapOperators(), mHolds(other.mHolds.load()) {}

ASynchronizedWorldIterator& ASynchronizedWorldIterator::operator=(
    const ASynchronizedWorldIterator& other) {
    ITraversalSyncObject::operator=(other);
    return *this;
}

void ASynchronizedWorldIterator::Delete() {
    // No hold is left when the call comes from the last traversal.
    if (mHolds.fetch_sub(1) <= 1) delete this;
}

void ASynchronizedWorldIterator::ClearFromTraversal() {
    if (mHolds.fetch_sub(1) == 1) Delete();
}

}  // namespace VEK::Objects
