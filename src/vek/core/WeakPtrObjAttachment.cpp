#include "vek/core/WeakPtrObjAttachment.h"

#include <new>

#include "vek/core/AAttachable.h"

namespace VEK::Objects {
namespace {

/// Releases one reference of the attachment as it goes out of scope, which may delete it.
struct ReleaseAtExit {
    ~ReleaseAtExit() { attachment.ARefCounted::ReleaseRef(); }

    WeakPtrObjAttachment& attachment;
};

}  // namespace

int WeakPtrCount::mNetObjectCount = 0;
int WeakPtrObjAttachment::mNetObjectCount = 0;

UString* WeakPtrEvents::PointerDeadEventID() {
    static UString* cache = nullptr;
    return detail::CachedClassName(cache, L"PointerDeadEventID", L"");
}

WeakPtrObjAttachment::WeakPtrObjAttachment(AAttachable* object) : mWeakCount(New<WeakPtrCount>()) {
    if (mWeakCount) AAttachable::AddRefCountedAttachment(object, InterfaceID(), this);
}

WeakPtrObjAttachment::WeakPtrObjAttachment(const WeakPtrObjAttachment& other)
    : ARefCounted(other),
      Observable(other),
      NetObjectCountImpl(other),
      mWeakCount(New<WeakPtrCount>()) {
    if (!mWeakCount) throw std::bad_alloc();
}

WeakPtrObjAttachment* WeakPtrObjAttachment::Create(AAttachable* object) {
    // The event is interned now, so that announcing a death needs no memory.
    if (!object || !InterfaceID() || !WeakPtrEvents::PointerDeadEventID()) return nullptr;
    if (ARefCounted* const existing = object->GetAttachmentRefCountedData(InterfaceID())) {
        return static_cast<WeakPtrObjAttachment*>(existing);
    }
    Owned<WeakPtrObjAttachment> created(New<WeakPtrObjAttachment>(object));
    return created && created->RefCount() > 0 ? created.release() : nullptr;
}

void WeakPtrObjAttachment::ReleaseRef() {
    const int remaining = RefCount() - 1;
    if (remaining > 0 && mWeakCount->RefCount() <= remaining) return ARefCounted::ReleaseRef();
    // The release happens whatever a listener does; its exception goes on after it.
    const ReleaseAtExit release{*this};
    // The listeners hear of the state that this release leaves. The reference is kept until they
    // are done, so one more weak count stands in for it meanwhile.
    const AutoPtr<WeakPtrCount> standIn(mWeakCount.Get());
    // Every listener hears of it, also after one throws: one that keeps the object's address
    // must learn that it is gone.
    NotifyEveryObserver(WeakPtrEvents::PointerDeadEventID());
}

}  // namespace VEK::Objects
