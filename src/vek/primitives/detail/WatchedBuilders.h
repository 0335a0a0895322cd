#pragma once

#include <optional>

#include "vek/primitives/detail/WatchedIndexBuilder.h"
#include "vek/primitives/detail/WatchedVertexBuilder.h"

namespace VEK::Objects::detail {

/// The two builders of a drawing that lets others write into them, each watched where it is given.
/// The drawing ends where either breaks: an index refused, or a vertex that was not kept.
class WatchedBuilders {
public:
    WatchedBuilders(IVertexBufferBuilder* vb, IIndexBufferBuilder* ib) {
        if (vb) mVertices.emplace(*vb);
        if (ib) mIndices.emplace(*ib);
    }
    WatchedBuilders(const WatchedBuilders&) = delete;
    WatchedBuilders& operator=(const WatchedBuilders&) = delete;

    /// Null where the drawing was given none.
    IVertexBufferBuilder* Vertices() { return mVertices ? &*mVertices : nullptr; }
    IIndexBufferBuilder* Indices() { return mIndices ? &*mIndices : nullptr; }

    bool IsBroken() const {
        return (mIndices && mIndices->IsRefused()) || (mVertices && mVertices->HasLost());
    }

private:
    std::optional<WatchedVertexBuilder> mVertices;
    std::optional<WatchedIndexBuilder> mIndices;
};

}  // namespace VEK::Objects::detail
