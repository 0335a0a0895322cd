/*
 * Stores shapes by slot: 0 to 12 for the built-in styles, 13 left empty, and the host's own from
 * 14 on. Built-in shapes are created when first acquired, while custom ones must be added before
 * they can be found. The lock is recursive because Add calls IndexOf while holding it.
 */
#include "vek/markers/ArrowHead2DRawTable.h"

#include <mutex>
#include <utility>

#include "vek/memory/New.h"

namespace VEK::Objects {
namespace {

constexpr int kNoSlot = -1;

bool IsBuiltIn(int style) { return style >= ArrowNone && style < ArrowCustom; }

}  // namespace

template <class T>
ArrowHead2DRawTable<T>::~ArrowHead2DRawTable() {
    for (int slot = 0; slot < SlotCount(); ++slot) delete ShapeAt(slot);
}

template <class T>
int ArrowHead2DRawTable<T>::Add(ArrowHead2DRaw<T>* shape) {
    if (!shape) return kNoSlot;
    const std::lock_guard lock(mMutex);
    // Adding a shape twice must stop here, or the exchange below would delete the shape it has
    // just stored.
    if (const int slot = IndexOf(shape); slot != kNoSlot) return slot;

    const EArrowType type = shape->ArrowType();
    if (IsBuiltIn(type)) {
        delete std::exchange(mStyleShapes[type], shape);
        return type;
    }
    // The first custom shape raises SlotCount from 14 to 15 and so gets slot 14, which ShapeAt
    // maps back to custom index 0.
    return type == ArrowCustom && mCustomShapes.Add(shape) ? SlotCount() - 1 : kNoSlot;
}

template <class T>
int ArrowHead2DRawTable<T>::IndexOf(const ArrowHead2DRaw<T>* shape) const {
    const std::lock_guard lock(mMutex);
    for (int slot = 0; slot < SlotCount(); ++slot) {
        if (ShapeAt(slot) == shape) return slot;
    }
    return kNoSlot;
}

template <class T>
ArrowHead2DRaw<T>* ArrowHead2DRawTable<T>::Acquire(EArrowType type) {
    if (!IsBuiltIn(type)) return nullptr;
    const std::lock_guard lock(mMutex);
    ArrowHead2DRaw<T>*& shape = mStyleShapes[type];
    // A failed allocation leaves the slot null, so the next request tries again.
    if (!shape) shape = New<ArrowHead2DRaw<T>>(type);
    return shape;
}

template <class T>
ArrowHead2DRaw<T>* ArrowHead2DRawTable<T>::Acquire(int index) {
    if (IsBuiltIn(index)) return Acquire(static_cast<EArrowType>(index));
    const std::lock_guard lock(mMutex);
    return index >= 0 && index < SlotCount() ? ShapeAt(index) : nullptr;
}

template <class T>
ArrowHead2DRaw<T>* ArrowHead2DRawTable<T>::ShapeAt(int slot) const {
    return slot < kFirstCustomSlot ? mStyleShapes[slot] : mCustomShapes[slot - kFirstCustomSlot];
}

VEK_INSTANTIATE_PRECISIONS(ArrowHead2DRawTable);

}  // namespace VEK::Objects
