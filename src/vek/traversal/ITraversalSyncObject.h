#pragma once

#include "vek/platform/Export.h"

namespace VEK::Objects {

/// Something that traversals hold on to while they process what it has produced. It keeps one such
/// hold on its parent; a copy takes a hold of its own on the same parent.
class VEK_API ITraversalSyncObject {
public:
    ITraversalSyncObject() = default;
    ITraversalSyncObject(const ITraversalSyncObject& other);
    ITraversalSyncObject& operator=(const ITraversalSyncObject& other);
    virtual ~ITraversalSyncObject();

    /// Takes one hold.
    virtual void SetToTraversal() = 0;

    /// Gives one hold back.
    virtual void ClearFromTraversal() = 0;

    ITraversalSyncObject* ParentSync() const { return mParent; }

    /// Holds the new parent, which may be null, before it lets go of the old one.
    void ParentSync(ITraversalSyncObject* parent);

private:
    ITraversalSyncObject* mParent = nullptr;
};

}  // namespace VEK::Objects
