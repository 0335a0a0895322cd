#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/core/NetObjectCount.h"

namespace VEK::Objects {

/// The base with which a host says where data lies in its page file. Every field starts at -1.
class VEK_API PageHandle : public ARefCounted, public NetObjectCountImpl<PageHandle> {
    VEK_IDENTITY(PageHandle, ARefCounted)
    VEK_LIVE_COUNT()

public:
    ~PageHandle() override = default;
    PageHandle& operator=(const PageHandle&) = default;

    int PageID() const { return static_cast<int>(mPageID); }
    int Size() const { return mSize; }
    long Offset() const { return mOffset; }

    /// True when the page or the size is set.
    virtual bool IsValid() const;

    /// Unsets the page and the size, and leaves the offset.
    virtual void Invalidate();

protected:
    static constexpr int kUnset = -1;

    PageHandle() = default;
    PageHandle(const PageHandle&) = default;

    unsigned mPageID = static_cast<unsigned>(kUnset);
    int mSize = kUnset;
    int mOffset = kUnset;
};

/// The base of a host's data that can be paged out.
class VEK_API APageableData : public ARefCounted, public NetObjectCountImpl<APageableData> {
    VEK_LIVE_COUNT()

public:
    APageableData() = default;
    APageableData(const APageableData&) = default;
    APageableData& operator=(const APageableData&) = default;

    /// Not owned; null until a derived class sets it.
    PageHandle* PageFileHandle() const { return mPageFileHandle; }

    virtual void DisposeResource() {}

protected:
    ~APageableData() override;

    PageHandle* mPageFileHandle = nullptr;
};

}  // namespace VEK::Objects
