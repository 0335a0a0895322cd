#pragma once

#include "vek/primitives/IIndexBufferBuilder.h"

namespace VEK::Objects::detail {

/// Hands every call on to another index builder and remembers whether it refused one. A shape that
/// lets others write into its builder uses it to stop at their first refusal.
class WatchedIndexBuilder final : public IIndexBufferBuilder {
public:
    explicit WatchedIndexBuilder(IIndexBufferBuilder& watched) : mWatched(watched) {}
    WatchedIndexBuilder(const WatchedIndexBuilder&) = delete;
    WatchedIndexBuilder& operator=(const WatchedIndexBuilder&) = delete;

    /// Whether a call that changes the storage has answered false.
    bool IsRefused() const { return mIsRefused; }

    void SetPrimitiveType(EPrimitiveType type) override;
    EPrimitiveType PrimitiveType() const override;

    int Capacity() const override;
    bool SetCapacity(int capacity) override;
    bool Reserve(int start, int count) override;

    bool AddTriangle(unsigned a, unsigned b, unsigned c) override;
    bool AddIndex(unsigned index) override;
    bool AddIndices(int start, int count, const unsigned short* source, unsigned base) override;
    bool AddIndices(int start, int count, const unsigned* source, unsigned base) override;
    bool SetIndices(int at, int start, int count, const unsigned short* source,
                    unsigned base) override;
    bool SetIndices(int at, int start, int count, const unsigned* source, unsigned base) override;

    void Clear() override;
    int IndexCount() const override;
    unsigned short* Indices16(unsigned short at) override;
    unsigned* Indices32(int at) override;
    unsigned Index(int at) const override;
    void SetIndex(int at, unsigned index) override;
    void* IndexData() override;
    bool Fits16Bit() const override;

private:
    bool Note(bool answer) {
        mIsRefused |= !answer;
        return answer;
    }

    IIndexBufferBuilder& mWatched;
    bool mIsRefused = false;
};

}  // namespace VEK::Objects::detail
