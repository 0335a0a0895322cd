/*
 * Pairs each hold taken on a parent with a later release, by sending copying, assignment and
 * destruction through `ParentSync`.
 */
#include "vek/traversal/ITraversalSyncObject.h"

namespace VEK::Objects {

ITraversalSyncObject::ITraversalSyncObject(const ITraversalSyncObject& other) {
    ParentSync(other.mParent);
}

ITraversalSyncObject& ITraversalSyncObject::operator=(const ITraversalSyncObject& other) {
    if (this != &other) ParentSync(other.mParent);
    return *this;
}

ITraversalSyncObject::~ITraversalSyncObject() { ParentSync(nullptr); }

void ITraversalSyncObject::ParentSync(ITraversalSyncObject* parent) {
    // Setting the same parent again takes its holds from 1 to 2 and back, never through 0.
    if (parent) parent->SetToTraversal();
    if (mParent) mParent->ClearFromTraversal();
    mParent = parent;
}

}  // namespace VEK::Objects
