#pragma once

#include "vek/platform/Types.h"
#include "vek/traversal/IWorldIterator.h"

namespace VEK::Objects {

class IFixedBlockAllocator;

/// Yields one node, which it does not own.
///
/// Objects of this size come from the concurrent creator's fixed-block allocator, so they must be
/// deleted before `ObjModel::Release` tears that down, and never by `VEKDelete`. Larger derived
/// objects follow the allocation protocol.
class VEK_API SingletonIterator : public IWorldIterator {
public:
    explicit SingletonIterator(ISpatialNode* node) : mNode(node) {}

    void MoveFirst(vec3<float> viewpoint) override;
    ISpatialNode* MoveNext() override;
    void Delete() override;

    /// Starts the library when it is not running. Null when there is no allocator to be had.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const char* file, int line);
    static void* operator new(size_t, void* place) noexcept { return place; }

    static void operator delete(void* block, size_t size) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;
    static void operator delete(void*, void*) noexcept {}

protected:
    static void operator delete[](void*) noexcept {}

    static IFixedBlockAllocator* mpDefaultAllocator;
    static int mAllocatorGeneration;  ///< `ObjModel::ReleaseCount()` when it was obtained

private:
    static IFixedBlockAllocator* CurrentAllocator();
    static IFixedBlockAllocator* ObtainAllocator();

    int mPosition = -1;
    ISpatialNode* mNode;
};

}  // namespace VEK::Objects
