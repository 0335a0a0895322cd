#include "vek/core/Attachment.h"

#include <utility>

#include "vek/core/ARefCounted.h"
#include "vek/core/IClone.h"
#include "vek/core/IDelete.h"
#include "vek/core/ObjModel.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

namespace {

/// The clone of an owned value for a new node to own, or null. `isShort` tells a value that is an
/// `IClone` and got no clone.
IDelete* CloneOwnedValue(const IDelete* value, bool& isShort) {
    const auto* const cloneable = dynamic_cast<const IClone*>(value);
    if (!cloneable) return nullptr;
    IClone* const clone = cloneable->Clone();
    isShort = !clone;
    auto* const ownable = dynamic_cast<IDelete*>(clone);
    if (!ownable) delete clone;
    return ownable;
}

}  // namespace

Attachment::~Attachment() { DeleteData(); }

void Attachment::Store(EAttachmentType type, void* data) {
    if (data && data == mData) return;
    if (data && type == kRefCounted) static_cast<ARefCounted*>(data)->AddRef();

    // The previous value goes last, because its destructor may look at this node.
    const EAttachmentType previousType = DataType();
    void* const previous = std::exchange(mData, data);
    DataType(type);
    if (previous) Release(previousType, previous);
}

void Attachment::Release(EAttachmentType type, void* data) noexcept {
    // The node holds its new value already, so an exception could only tell the caller that its
    // value was not taken when it was: the release is reported instead, and goes no further.
    try {
        if (type == kRefCounted) static_cast<ARefCounted*>(data)->ReleaseRef();
        if (type == kIDelete) static_cast<IDelete*>(data)->Delete();
    } catch (...) {
        ObjModel::Error(L"An attachment's value threw on its release.");
    }
}

void Attachment::DeleteList() {
    for (Attachment* node = this; node;) delete std::exchange(node, node->Next());
}

Attachment* Attachment::Clone() const {
    Owned<Attachment> clone(New<Attachment>(Token()));
    if (!clone) return nullptr;
    switch (DataType()) {
        case kNone: clone->VoidData(nullptr); break;
        case kRefCounted: clone->RefCountedData(RefCountedData()); break;
        case kIDelete: {
            bool isShort = false;
            IDelete* const value = CloneOwnedValue(IDeleteData(), isShort);
            if (isShort) return nullptr;
            clone->IDeleteData(value);
            break;
        }
        case kVoid: clone->VoidData(mData); break;
    }
    return clone.release();
}

}  // namespace VEK::Objects
