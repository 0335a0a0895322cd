#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/core/NetObjectCount.h"
#include "vek/traversal/IWorldIterator.h"

namespace VEK::Objects {

class SBox3;

/// A scene, which the host implements. The library calls none of its operations.
class VEK_API IWorld : public ARefCounted, public NetObjectCountImpl<IWorld> {
    VEK_IDENTITY(IWorld, ARefCounted)
    VEK_LIVE_COUNT()

public:
    IWorld() = default;
    IWorld(const IWorld&) = default;
    IWorld& operator=(const IWorld&) = default;
    ~IWorld() override;

    virtual bool AddNode(ISpatialNode* node) = 0;
    virtual bool RemoveNode(ISpatialNode* node) = 0;

    /// Tells the scene that a node has moved or changed its size.
    virtual void UpdateNode(ISpatialNode* node) = 0;

    /// An iterator over the scene, which the caller ends with `Delete`.
    virtual IWorldIterator* GetIterator(int kind) = 0;
    virtual IWorldIterator* GetIterator() { return GetIterator(kDefaultIteratorKind); }

    virtual bool Contains(const ISpatialNode* node) const = 0;
    virtual int NodeCount() const = 0;
    virtual void Clear() = 0;

    /// False when the scene has no extent.
    virtual bool GetBoundingBox(SBox3& box) const = 0;

    /// Enclose a series of changes.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    /// Whether the scene has changed since it was last drawn.
    virtual bool IsDirty() const = 0;
    virtual void IsDirty(bool dirty) = 0;

    virtual bool IsVisible() const = 0;
    virtual void IsVisible(bool visible) = 0;

    /// Reorganises the scene for faster traversal.
    virtual void Optimize() = 0;
};

}  // namespace VEK::Objects
