#pragma once

#include <array>

#include "vek/containers/ArrayList.h"
#include "vek/markers/ArrowHead2DRaw.h"
#include "vek/memory/HeapOperators.h"
#include "vek/platform/Export.h"
#include "vek/threads/RecursiveMutex.h"

namespace VEK::Objects {

/// Owns the shapes that arrow heads share. Each built-in style has the slot of its own value,
/// filled on first request. Slot `ArrowCustom` stays empty, and the host's shapes follow it.
/// Any thread may use it.
template <class T>
class VEK_API ArrowHead2DRawTable : public HeapOperators {
public:
    /// Takes no memory, and so cannot fail.
    constexpr ArrowHead2DRawTable() = default;
    ArrowHead2DRawTable(const ArrowHead2DRawTable&) = delete;
    ArrowHead2DRawTable& operator=(const ArrowHead2DRawTable&) = delete;
    virtual ~ArrowHead2DRawTable();

    /// Takes over `shape` and answers its slot. A shape of a built-in style deletes the one that
    /// stood there, so add it before making heads of that style. For null, any other type than
    /// those and `ArrowCustom`, or no memory, the result is -1 and the shape stays the caller's.
    virtual int Add(ArrowHead2DRaw<T>* shape);

    /// The first slot that holds `shape`, or -1. Null finds the first empty one.
    virtual int IndexOf(const ArrowHead2DRaw<T>* shape) const;

    /// Null for a style that is not built in, and when memory runs out.
    virtual ArrowHead2DRaw<T>* Acquire(EArrowType type);

    /// Null for `ArrowCustom`'s slot, outside the table, and when memory runs out.
    virtual ArrowHead2DRaw<T>* Acquire(int index);

private:
    static constexpr int kFirstCustomSlot = ArrowCustom + 1;

    int SlotCount() const { return kFirstCustomSlot + mCustomShapes.Count(); }
    ArrowHead2DRaw<T>* ShapeAt(int slot) const;

    std::array<ArrowHead2DRaw<T>*, kFirstCustomSlot> mStyleShapes{};
    _ArrayList<ArrowHead2DRaw<T>*> mCustomShapes;
    mutable Threads::RecursiveMutex mMutex;
};

VEK_EXTERN_PRECISIONS(ArrowHead2DRawTable);

}  // namespace VEK::Objects
