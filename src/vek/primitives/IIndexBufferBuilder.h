#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/platform/Export.h"
#include "vek/primitives/PrimitiveTypes.h"

namespace VEK::Objects {

/// The host's sink for indices. What changes the storage answers false when there is no room: a
/// primitive calls it no more after that, and its drawing call answers false where it answers.
///
/// Primitives call only `SetPrimitiveType`, `AddTriangle`, `AddIndex`, the 32-bit `AddIndices` and
/// `IndexCount`. `SimpleIndexBufferBuilder` is a complete one.
class VEK_API IIndexBufferBuilder {
public:
    IIndexBufferBuilder() = default;
    IIndexBufferBuilder(const IIndexBufferBuilder&) = default;
    IIndexBufferBuilder& operator=(const IIndexBufferBuilder&) = default;
    virtual ~IIndexBufferBuilder();

    /// Points until a type is set.
    virtual void SetPrimitiveType(EPrimitiveType type) { mPrimitiveType = type; }
    virtual EPrimitiveType PrimitiveType() const { return mPrimitiveType; }

    virtual int Capacity() const = 0;
    virtual bool SetCapacity(int capacity) = 0;
    /// Makes room for `count` entries from position `start` on.
    virtual bool Reserve(int start, int count) = 0;

    virtual bool AddTriangle(unsigned a, unsigned b, unsigned c) = 0;
    virtual bool AddIndex(unsigned index) = 0;

    /// Appends `count` indices from `source[start]` on, each plus `base`.
    virtual bool AddIndices(int start, int count, const unsigned short* source, unsigned base) = 0;
    virtual bool AddIndices(int start, int count, const unsigned* source, unsigned base) = 0;

    /// Writes them from position `at` on instead, and makes the last of them the last entry.
    virtual bool SetIndices(int at, int start, int count, const unsigned short* source,
                            unsigned base) = 0;
    virtual bool SetIndices(int at, int start, int count, const unsigned* source,
                            unsigned base) = 0;

    virtual void Clear() = 0;
    virtual int IndexCount() const = 0;

    /// The address of an entry, in a builder whose entries have that width.
    virtual unsigned short* Indices16(unsigned short at) = 0;
    virtual unsigned* Indices32(int at) = 0;

    virtual unsigned Index(int at) const = 0;
    virtual void SetIndex(int at, unsigned index) = 0;

    /// The entries, in the builder's own width.
    virtual void* IndexData() = 0;
    virtual bool Fits16Bit() const = 0;

private:
    EPrimitiveType mPrimitiveType = kPoints;
};

extern template class _ListBase<IIndexBufferBuilder*, NoLifetime<IIndexBufferBuilder*>>;
extern template class _ArrayList<IIndexBufferBuilder*, NoLifetime<IIndexBufferBuilder*>>;

}  // namespace VEK::Objects
