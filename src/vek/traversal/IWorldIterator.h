#pragma once

#include "vek/math/Vector.h"
#include "vek/platform/Export.h"

namespace VEK::Devices {
class ADrawContext;
}

namespace VEK::Graphics {
class APipeline;
class DrawContextPool;
}  // namespace VEK::Graphics

namespace VEK::Objects {

class ISpatialNode;
class ITraversalSyncObject;

/// The kind of iterator that a scene or a node is asked for when the caller names none. What a kind
/// means is up to the host.
inline constexpr int kDefaultIteratorKind = 3;

/// Yields the nodes of a scene one after another. Its user ends it with `Delete`.
class VEK_API IWorldIterator {
public:
    /// Starts again, as seen from `viewpoint`.
    virtual void MoveFirst(vec3<float> viewpoint) = 0;

    /// The next node; null at the end.
    virtual ISpatialNode* MoveNext() = 0;

    /// Whether the next node must wait until the pipelines have finished with the earlier ones.
    virtual bool IsNextDeferred() const { return false; }

    /// Where a pipeline takes its hold on the iterator; null when it needs none.
    virtual ITraversalSyncObject* SyncObject() { return nullptr; }

    /// Tells the iterator that a pipeline has caught up with it.
    virtual void Synchronized(Devices::ADrawContext&, Graphics::APipeline&,
                              Graphics::DrawContextPool&) {}

    virtual void Delete() = 0;
    virtual ~IWorldIterator() = default;
};

/// The base of the iterators whose every node waits for the pipelines.
class VEK_API AFlushPipelineWorldIterator : public IWorldIterator {
public:
    bool IsNextDeferred() const override { return true; }

protected:
    ~AFlushPipelineWorldIterator() override = default;
};

}  // namespace VEK::Objects
