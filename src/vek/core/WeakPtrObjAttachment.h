#pragma once

#include "vek/core/ARefCounted.h"
#include "vek/core/AutoPtr.h"
#include "vek/core/NetObjectCount.h"
#include "vek/core/Observable.h"
#include "vek/memory/New.h"

namespace VEK::Objects {

class AAttachable;

struct VEK_API WeakPtrEvents {
    /// The interned "PointerDeadEventID".
    static UString* PointerDeadEventID();
};

/// Its reference count is the weak count of one attachment. It answers as "ARefCounted".
class VEK_API WeakPtrCount : public ARefCounted, public NetObjectCountImpl<WeakPtrCount> {
    VEK_LIVE_COUNT()
};

/// Lets weak references learn whether an attachable object still lives. It hangs on the object
/// under the token `InterfaceID()`, and outlives it for as long as a weak reference remains.
///
/// A weak reference begins with `AddRef` and then `IncreaseWeakPtrCount`, and ends with
/// `DecreaseWeakPtrCount` and then `ReleaseRef`; in another order a death is announced too early.
///
/// The weak references of one object begin and end, and the object dies, on one thread at a time,
/// as its attachments are handled. Each count changes atomically, but a release and
/// `IsObjectDeleted` read the two one after the other: a weak reference that begins or ends on
/// another thread meanwhile can keep the death from being announced, or have `IsObjectDeleted`
/// answer false after it. The listeners' own calls (`AddListener`, `RemoveListener` and the
/// notices) are safe from any thread while the attachment lives.
class VEK_API WeakPtrObjAttachment : public ARefCounted,
                                     public Observable,
                                     public NetObjectCountImpl<WeakPtrObjAttachment> {
    VEK_IDENTITY(WeakPtrObjAttachment, ARefCounted)
    VEK_LIVE_COUNT()

public:
    /// The object's attachment, which is made when it has none. The caller gets no reference. Null
    /// for null, and when there is no memory.
    static WeakPtrObjAttachment* Create(AAttachable* object);

    /// A copy has the same listeners, and a weak count of its own: the weak references of one
    /// attachment never count against another. Throws `std::bad_alloc` when there is no memory.
    WeakPtrObjAttachment(const WeakPtrObjAttachment& other);

    /// Takes the source's listeners. Both counts stay, as do the weak references they stand for.
    WeakPtrObjAttachment& operator=(const WeakPtrObjAttachment& other) {
        Observable::operator=(other);
        return *this;
    }

    void IncreaseWeakPtrCount() { mWeakCount->AddRef(); }
    void DecreaseWeakPtrCount() { mWeakCount->ReleaseRef(); }

    /// True once the object has let go of the attachment, also to a listener hearing of it.
    bool IsObjectDeleted() const { return mWeakCount->RefCount() > RefCount(); }

    /// The listeners hear `PointerDeadEventID` when the object lets go, and at each later release.
    /// Every listener hears each of these notices, also after one throws; the reference is then
    /// released, and the first listener's exception passes.
    void ReleaseRef() override;

protected:
    /// Attaches itself to the object. Its count stays 0 when there is no memory for that.
    explicit WeakPtrObjAttachment(AAttachable* object);

private:
    template <class T, class... Args>
    friend T* New(Args&&...);

    AutoPtr<WeakPtrCount> mWeakCount;
};

}  // namespace VEK::Objects
