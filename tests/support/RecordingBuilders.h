/*
 * Turns the calls that a primitive makes on its builders into appends to the vectors of one mesh.
 * The builders hold that mesh by reference, so it must outlive them, and several runs into the
 * same mesh add up. Two variants imitate full buffers: the index one answers false and counts what
 * the caller does next, while the vertex one drops data without a sign.
 */
#pragma once

#include <algorithm>
#include <climits>

#include "support/RecordedMesh.h"
#include "vek/primitives/IIndexBufferBuilder.h"
#include "vek/primitives/PositionBufferBuilder.h"

// A builder pair that appends to the standard vectors of a `RecordedMesh`. It takes no memory from
// the library, and needs no test framework, so benchmarks use it too.

namespace VEK::Objects::Testing {

inline constexpr unsigned kAllChannels = kPositionChannel | kNormalChannel | kTexCoordChannel;

/// Records the operations that primitives call. It keeps normals and texture coordinates that it
/// did not ask for too, so that a test sees them.
class RecordingVertexBuilder : public PositionBufferBuilder<float>, private IVertexFormat {
public:
    explicit RecordingVertexBuilder(RecordedMesh& mesh, unsigned channels = kAllChannels)
        : PositionBufferBuilder(mUnused), mMesh(mesh), mChannels(channels) {}

    IVertexFormat* VertexFormat() override { return this; }
    // Positions alone define the count, so a normal or texture coordinate without a position does
    // not change it.
    int VertexCount() const override { return static_cast<int>(mMesh.positions.size()); }

    using PositionBufferBuilder::AddPosition;
    void AddPosition(const vec3<float>& position) override { mMesh.positions.push_back(position); }
    void AddNormal(const vec3<float>& normal) override { mMesh.normals.push_back(normal); }
    // The set number is ignored, so two sets on 4 vertices leave 8 entries in the one vector.
    void AddTexCoord(int, float u, float v) override { mMesh.texCoords.emplace_back(u, v); }

    // Empties the vertex channels only; indices and primitive type stay in the mesh.
    void Clear() override {
        mMesh.positions.clear();
        mMesh.normals.clear();
        mMesh.texCoords.clear();
    }

private:
    unsigned Channels(int) const override { return mChannels; }

    // Fills the place of the list that the base constructor takes; the overrides above write to
    // `mMesh` instead.
    ListOfPoints3D<float> mUnused;
    RecordedMesh& mMesh;
    unsigned mChannels;
};

class RecordingIndexBuilder : public IIndexBufferBuilder {
public:
    explicit RecordingIndexBuilder(RecordedMesh& mesh) : mIndices(mesh.indices), mType(mesh.type) {}

    // The base class is told as well, so that its own record of the type agrees with the mesh.
    void SetPrimitiveType(EPrimitiveType type) override {
        IIndexBufferBuilder::SetPrimitiveType(type);
        mType = type;
    }

    int Capacity() const override { return static_cast<int>(mIndices.capacity()); }
    // Reserving neither shrinks the vector nor changes `IndexCount`. The capacity must not be
    // negative, as it converts to an unsigned size.
    bool SetCapacity(int capacity) override {
        mIndices.reserve(capacity);
        return true;
    }
    bool Reserve(int start, int count) override { return SetCapacity(start + count); }

    bool AddTriangle(unsigned a, unsigned b, unsigned c) override {
        mIndices.push_back(a);
        mIndices.push_back(b);
        mIndices.push_back(c);
        return true;
    }
    bool AddIndex(unsigned index) override {
        mIndices.push_back(index);
        return true;
    }
    // `start` skips entries of the source, not of the mesh: from {0, 1, 2, 3}, start 1, count 2
    // and base 10 append 11 and 12.
    bool AddIndices(int start, int count, const unsigned short* source, unsigned base) override {
        return Append(source + start, count, base);
    }
    bool AddIndices(int start, int count, const unsigned* source, unsigned base) override {
        return Append(source + start, count, base);
    }
    bool SetIndices(int at, int start, int count, const unsigned short* source,
                    unsigned base) override {
        // Drops everything from `at` on before appending, so the list ends with the new entries: 6
        // indices, set at 3 with a count of 2, become 5. An `at` past the end fills the gap with
        // zeros.
        mIndices.resize(at);
        return Append(source + start, count, base);
    }
    bool SetIndices(int at, int start, int count, const unsigned* source, unsigned base) override {
        mIndices.resize(at);
        return Append(source + start, count, base);
    }

    void Clear() override { mIndices.clear(); }
    int IndexCount() const override { return static_cast<int>(mIndices.size()); }
    // Entries are stored with the width of `unsigned`, so there is no 16-bit array to point to.
    unsigned short* Indices16(unsigned short) override { return nullptr; }
    // Throws `std::out_of_range` at or past the end. The pointer holds only until the vector
    // reallocates, so fetch it again after adding indices.
    unsigned* Indices32(int at) override { return &mIndices.at(at); }
    unsigned Index(int at) const override { return mIndices.at(at); }
    void SetIndex(int at, unsigned index) override { mIndices.at(at) = index; }
    void* IndexData() override { return mIndices.data(); }
    bool Fits16Bit() const override {
        // True for an empty list; 65535 still fits and 65536 does not.
        return std::ranges::all_of(mIndices, [](unsigned index) { return index <= USHRT_MAX; });
    }

private:
    template <class Entry>
    bool Append(const Entry* source, int count, unsigned base) {
        // Adding the unsigned base widens 16-bit entries first, so 65535 with base 10 is kept as
        // 65545 and does not wrap.
        for (int i = 0; i < count; ++i) mIndices.push_back(source[i] + base);
        return true;
    }

    std::vector<unsigned>& mIndices;
    std::optional<EPrimitiveType>& mType;
};

/// Has room for so many indices, as a mapped buffer has, and refuses what does not fit. It counts
/// the refusals, and the calls of primitives that come after the first of them.
class LimitedIndexBuilder : public RecordingIndexBuilder {
public:
    // `room` is a total that includes indices the mesh already holds.
    LimitedIndexBuilder(RecordedMesh& mesh, int room) : RecordingIndexBuilder(mesh), mRoom(room) {}

    int Refusals() const { return mRefusals; }
    int CallsAfterRefusal() const { return mCallsAfterRefusal; }

    void SetPrimitiveType(EPrimitiveType type) override {
        Note();
        RecordingIndexBuilder::SetPrimitiveType(type);
    }
    bool AddTriangle(unsigned a, unsigned b, unsigned c) override {
        // `Note` has to run before `Fits`, or the refused call would count itself as a call after
        // the refusal. With room for 4, the first triangle fits, the second is refused, and the
        // next call is the first one counted.
        return Note() && Fits(3) && RecordingIndexBuilder::AddTriangle(a, b, c);
    }
    bool AddIndex(unsigned index) override {
        return Note() && Fits(1) && RecordingIndexBuilder::AddIndex(index);
    }
    bool AddIndices(int start, int count, const unsigned short* source, unsigned base) override {
        return Note() && Fits(count) &&
               RecordingIndexBuilder::AddIndices(start, count, source, base);
    }
    bool AddIndices(int start, int count, const unsigned* source, unsigned base) override {
        return Note() && Fits(count) &&
               RecordingIndexBuilder::AddIndices(start, count, source, base);
    }
    int IndexCount() const override {
        Note();
        return RecordingIndexBuilder::IndexCount();
    }

private:
    // Answers true only so that it can lead an `&&` chain. It is const, with a mutable counter,
    // because `IndexCount` calls it too.
    bool Note() const {
        if (mRefusals > 0) ++mCallsAfterRefusal;
        return true;
    }
    bool Fits(int count) {
        // Asks the base class for the count, since the override would note a call that no
        // primitive made. A request is refused whole, and a later, smaller one may still fit.
        if (RecordingIndexBuilder::IndexCount() + count <= mRoom) return true;
        ++mRefusals;
        return false;
    }

    int mRoom;
    int mRefusals = 0;
    mutable int mCallsAfterRefusal = 0;
};

/// Keeps only its first so many vertices, as a full mapped buffer does, and drops the others with
/// all of their channels.
class KeepingVertexBuilder : public RecordingVertexBuilder {
public:
    KeepingVertexBuilder(RecordedMesh& mesh, int room)
        : RecordingVertexBuilder(mesh), mRoom(room) {}

    using RecordingVertexBuilder::AddPosition;
    void AddPosition(const vec3<float>& position) override {
        // Decided once for each position and kept for the normal and texture coordinates that
        // follow, so a vertex must add its position first. With room for 2, the third position and
        // its channels vanish while `VertexCount` stays 2.
        mIsDropping = VertexCount() >= mRoom;
        if (!mIsDropping) RecordingVertexBuilder::AddPosition(position);
    }
    void AddNormal(const vec3<float>& normal) override {
        if (!mIsDropping) RecordingVertexBuilder::AddNormal(normal);
    }
    void AddTexCoord(int set, float u, float v) override {
        if (!mIsDropping) RecordingVertexBuilder::AddTexCoord(set, u, v);
    }

private:
    int mRoom;
    bool mIsDropping = false;
};

/// A mesh with the two builders that write it: `shape.GetSamplePoints(&out.vb, &out.ib, ...)`.
struct Recorder {
    explicit Recorder(unsigned channels = kAllChannels) : vb(mesh, channels), ib(mesh) {}
    // A copy's builders would still refer to the mesh of the source.
    Recorder(const Recorder&) = delete;

    // Declared before the builders, so that it is constructed before they bind to it.
    RecordedMesh mesh;
    RecordingVertexBuilder vb;
    RecordingIndexBuilder ib;
};

}  // namespace VEK::Objects::Testing
