#pragma once

#include "vek/core/AAttachable.h"
#include "vek/memory/HeapOperators.h"
#include "vek/traversal/IWorldIterator.h"

namespace VEK::Graphics {
class ISpatialCell;
}

namespace VEK::Objects {

class SBox3;
class UString;

/// A node of a scene, which the host implements and owns. It is not reference-counted, and the
/// library calls none of its operations.
class VEK_API ISpatialNode : public AAttachable, public HeapOperators {
public:
    /// The interned "ISpatialNode", the only name that `GetInterface` answers for.
    static UString* InterfaceID();
    virtual void* GetInterface(const UString* id);
    virtual UString* ClassName() const;

    virtual ~ISpatialNode() = default;

    /// False when the node has no extent.
    virtual bool GetBoundingBox(SBox3& box) const = 0;
    virtual bool HasChildren() const = 0;

    /// An iterator over what lies in the node, which the caller ends with `Delete`.
    virtual IWorldIterator* GetIterator(int kind) = 0;
    virtual IWorldIterator* GetIterator() { return GetIterator(kDefaultIteratorKind); }

    virtual bool IsVisible() const = 0;

    /// False for a node that stands in for another.
    virtual bool IsOriginal() const { return true; }

    /// The cell that the node belongs to, if any.
    virtual Graphics::ISpatialCell* SpatialCell() { return nullptr; }

private:
    static UString* mClassName;
};

}  // namespace VEK::Objects
