#pragma once

#include "vek/core/IClone.h"
#include "vek/memory/HeapOperators.h"
#include "vek/memory/New.h"
#include "vek/primitives/IIndexBufferBuilder.h"

namespace VEK::Objects {

/// An index builder that keeps 32-bit entries in an array of its own, which grows to twice what is
/// needed. A position outside the array reads as 0 or null and is never written.
class VEK_API SimpleIndexBufferBuilder : public IIndexBufferBuilder,
                                         public IClone,
                                         public HeapOperators {
public:
    /// With room for 64 entries.
    SimpleIndexBufferBuilder();
    /// A copy has no spare room. It is empty when memory runs out.
    SimpleIndexBufferBuilder(const SimpleIndexBufferBuilder& other);
    SimpleIndexBufferBuilder& operator=(const SimpleIndexBufferBuilder& other);

    IClone* Clone() const override;

    int Capacity() const override { return mCapacity; }
    /// Entries beyond the new capacity are dropped.
    bool SetCapacity(int capacity) override;
    bool Reserve(int start, int count) override;

    bool AddTriangle(unsigned a, unsigned b, unsigned c) override;
    bool AddIndex(unsigned index) override;
    bool AddIndices(int start, int count, const unsigned short* source, unsigned base) override;
    bool AddIndices(int start, int count, const unsigned* source, unsigned base) override;
    bool SetIndices(int at, int start, int count, const unsigned short* source,
                    unsigned base) override;
    bool SetIndices(int at, int start, int count, const unsigned* source, unsigned base) override;

    /// Zeroes the array and keeps it.
    void Clear() override;
    int IndexCount() const override { return mCount; }

    unsigned short* Indices16(unsigned short) override { return nullptr; }
    unsigned* Indices32(int at) override { return HasSlot(at) ? &mIndices[at] : nullptr; }

    unsigned Index(int at) const override { return HasSlot(at) ? mIndices[at] : 0; }
    void SetIndex(int at, unsigned index) override;

    void* IndexData() override { return mIndices.get(); }
    bool Fits16Bit() const override;

private:
    bool HasSlot(int at) const { return at >= 0 && at < mCapacity; }

    /// Takes a new array that starts with as many of the `count` `entries` as fit.
    bool Reallocate(int capacity, const unsigned* entries, int count);

    template <class Entry>
    bool Write(int at, int start, int count, const Entry* source, unsigned base);

    int mCapacity = 0;
    int mCount = 0;
    OwnedArray<unsigned> mIndices;
};

}  // namespace VEK::Objects
