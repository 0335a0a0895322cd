#pragma once

#include <variant>

#include "vek/core/IClone.h"
#include "vek/memory/HeapOperators.h"
#include "vek/memory/New.h"
#include "vek/primitives/IIndexBufferBuilder.h"

namespace VEK::Objects {

/// An index builder that keeps its entries in an array of its own, which grows to twice what is
/// needed. They are 32 bits wide unless a derived class chooses 16. A position outside the array
/// reads as 0 or null and is never written. Indices may be taken from the builder's own entries.
class VEK_API SimpleIndexBufferBuilder : public IIndexBufferBuilder,
                                         public IClone,
                                         public HeapOperators {
public:
    /// With room for 64 entries.
    SimpleIndexBufferBuilder();
    /// A copy has the width of its source and no spare room. When memory runs out a new one is
    /// empty, and the target of an assignment stays as it was.
    SimpleIndexBufferBuilder(const SimpleIndexBufferBuilder& other);
    SimpleIndexBufferBuilder& operator=(const SimpleIndexBufferBuilder& other);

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

    /// Null in a builder of the other width.
    unsigned short* Indices16(unsigned short at) override;
    unsigned* Indices32(int at) override;

    unsigned Index(int at) const override;
    void SetIndex(int at, unsigned index) override;

    void* IndexData() override;
    bool Fits16Bit() const override;

    /// Null when memory runs out.
    IClone* Clone() const override;

protected:
    enum EIndexWidth : int { k16Bit = 16, k32Bit = 32 };

    /// With room for 64 entries of that width. A 16-bit entry keeps the low bits of its value.
    explicit SimpleIndexBufferBuilder(EIndexWidth width);

private:
    using Array = std::variant<OwnedArray<unsigned>, OwnedArray<unsigned short>>;

    bool HasSlot(int at) const { return at >= 0 && at < mCapacity; }

    /// Null outside the array, and where the entries are of another type.
    template <class Entry>
    Entry* Slot(int at) const;

    /// Takes a new array of the width of `source` that starts with as many of its entries as fit.
    bool Reallocate(int capacity, const SimpleIndexBufferBuilder& source);

    template <class Entry>
    bool Write(int at, int start, int count, const Entry* source, unsigned base);

    int mCapacity = 0;
    int mCount = 0;
    Array mIndices;
};

}  // namespace VEK::Objects
