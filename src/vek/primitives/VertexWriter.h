#pragma once

#include <climits>

#include "vek/math/Vector.h"
#include "vek/platform/Types.h"
#include "vek/primitives/IVertexBufferBuilder.h"
#include "vek/primitives/IVertexFormat.h"
#include "vek/primitives/PrimitiveTypes.h"

namespace VEK::Objects {

/// Hands a curve's points to a builder: the offset comes off in double, and only what is left is
/// narrowed to float. It counts what it hands on, so that a drawing can see whether the builder
/// kept it all.
class PositionWriter {
public:
    PositionWriter(IVertexBufferBuilder& builder, const vec3<double>& offset)
        : mBuilder(builder), mOffset(offset), mFirstIndex(builder.VertexCount()) {}

    template <class T>
    void Add(const vec3<T>& position) const {
        mBuilder.AddPosition(vec3<float>(vec3<double>(position) - mOffset));
        ++mAdded;
    }

    /// The index of the first vertex that this writer adds.
    int FirstIndex() const { return mFirstIndex; }

    /// Whether this writer has handed the builder a vertex, and the builder holds each one that it
    /// was handed and no other. A builder may drop a vertex (a full buffer, a list that cannot
    /// grow), so a drawing asks this before it writes an index that names one, and else fails.
    bool IsWhole() const {
        return mAdded > 0 && mBuilder.VertexCount() - i64{mFirstIndex} == mAdded;
    }

protected:
    IVertexBufferBuilder& mBuilder;

private:
    vec3<double> mOffset;
    int mFirstIndex;
    mutable i64 mAdded = 0;
};

/// Hands a surface's vertices to a builder, each with those channels that the builder accepts.
class VertexWriter : public PositionWriter {
public:
    VertexWriter(IVertexBufferBuilder& builder, const vec3<double>& offset)
        : PositionWriter(builder, offset) {
        if (const IVertexFormat* format = builder.VertexFormat()) mChannels = format->Channels(0);
    }

    /// Whether an `int` can still count the builder's vertices after such a grid.
    bool HasRoomFor(int columns, int rows) const {
        return i64{columns} * rows + FirstIndex() <= INT_MAX;
    }

    /// For shapes whose normals cost something to work out.
    bool WantsNormals() const { return mChannels & kNormalChannel; }

    using PositionWriter::Add;

    template <class T, class U>
    void Add(const vec3<T>& position, const vec3<U>& normal) const {
        Add(position);
        if (WantsNormals()) mBuilder.AddNormal(vec3<float>(normal));
    }

    template <class T, class U, class V>
    void Add(const vec3<T>& position, const vec3<U>& normal, const vec2<V>& texCoord) const {
        Add(position, normal);
        if (mChannels & kTexCoordChannel) {
            mBuilder.AddTexCoord(0, static_cast<float>(texCoord.x), static_cast<float>(texCoord.y));
        }
    }

private:
    unsigned mChannels = kPositionChannel;
};

}  // namespace VEK::Objects
