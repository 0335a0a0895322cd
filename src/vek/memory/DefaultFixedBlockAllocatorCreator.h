#pragma once

#include "vek/memory/IFixedBlockAllocator.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

namespace detail {

/// A creator that any thread may ask, and crawl, at any time.
///
/// A copy starts without allocators, and assignment changes nothing.
class VEK_API FixedBlockAllocatorCreator : public IFixedBlockAllocatorCreator,
                                           public HeapOperators {
public:
    IFixedBlockAllocator* CreateFixedBlockAllocator(void* heap, size_t blockSize,
                                                    unsigned blocksPerChunk,
                                                    unsigned reserved) override;
    void FreeCrawl() override;
    void Delete() override;

protected:
    using MakeAllocator = IFixedBlockAllocator* (*)(void* heap, size_t blockSize,
                                                    unsigned blocksPerChunk, unsigned reserved);

    explicit FixedBlockAllocatorCreator(MakeAllocator make);
    FixedBlockAllocatorCreator(const FixedBlockAllocatorCreator& other);
    FixedBlockAllocatorCreator& operator=(const FixedBlockAllocatorCreator&) { return *this; }
    ~FixedBlockAllocatorCreator() override;

private:
    struct Table;

    const MakeAllocator mMake;
    const Owned<Table> mTable;  ///< null when there was no memory for it
};

}  // namespace detail

/// Keeps one `DefaultFixedBlockedAllocator` for each block size.
class VEK_API DefaultFixedBlockAllocatorCreator : public detail::FixedBlockAllocatorCreator {
public:
    DefaultFixedBlockAllocatorCreator();

protected:
    ~DefaultFixedBlockAllocatorCreator() override = default;
};

/// Keeps one `DefaultConcurrentFixedBlockedAllocator` for each block size.
class VEK_API DefaultConcurrentFixedBlockAllocatorCreator
    : public detail::FixedBlockAllocatorCreator {
public:
    DefaultConcurrentFixedBlockAllocatorCreator();

protected:
    ~DefaultConcurrentFixedBlockAllocatorCreator() override = default;
};

}  // namespace VEK::Objects
