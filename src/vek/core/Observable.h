#pragma once

#include "vek/containers/ArrayList.h"
#include "vek/core/IObserver.h"
#include "vek/threads/Mutex.h"

namespace VEK::Objects {

/// Tells its listeners, which it does not own, of events. Any thread may use it.
class VEK_API Observable {
public:
    Observable() = default;

    /// A copy has the same listeners in the same order. Throws `std::bad_alloc` when there is no
    /// memory for them; the target of an assignment then keeps its own.
    Observable(const Observable& other);
    Observable& operator=(const Observable& other);

    /// The listeners are not told.
    virtual ~Observable() = default;

    /// Calls the listeners in the order in which they were added, with the mutex held. A listener
    /// may add and remove listeners meanwhile: one that is added hears this event too, and none
    /// that remains misses it. A listener that throws ends the notification: its exception passes
    /// on, and the listeners after it do not hear this event.
    virtual void NotifyObservers(UString* event);

    /// Ignores null, and a listener that is already there. Throws `std::bad_alloc`, with the
    /// listener not added, when there is no memory for it.
    virtual void AddListener(IObserver* listener);
    virtual void RemoveListener(IObserver* listener);

protected:
    /// As `NotifyObservers`, for an event that no listener may miss: a listener that throws does
    /// not keep it from those after it, and the first exception passes on once all have heard.
    /// Later exceptions are dropped.
    void NotifyEveryObserver(UString* event);

private:
    struct Pass;

    void Notify(UString* event, bool pastThrows);

    _ArrayList<IObserver*> mListeners;
    mutable Threads::Mutex mMutex;
    Pass* mInnermostPass = nullptr;
};

}  // namespace VEK::Objects
