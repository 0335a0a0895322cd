#include "vek/core/Observable.h"

#include <exception>
#include <new>

#include "vek/threads/Lock.h"

namespace VEK::Objects {

/// A notification under way. Passes nest when a listener raises an event of its own.
struct Observable::Pass {
    ~Pass() { source.mInnermostPass = outer; }

    Observable& source;
    Pass* const outer;
    int next = 0;  ///< the index of the listener whose turn comes next
};

Observable::Observable(const Observable& other) { *this = other; }

Observable& Observable::operator=(const Observable& other) {
    if (this == &other) return *this;
    // The copy is made aside, so that a copy without memory leaves the target as it was.
    _ArrayList<IObserver*> copy;
    {
        const Threads::Lock lock(other.mMutex);
        copy = other.mListeners;
        if (copy.Count() != other.mListeners.Count()) throw std::bad_alloc();
    }
    const Threads::Lock lock(mMutex);
    mListeners.Swap(copy);
    return *this;
}

// GCC 12 does not see that the pass unlinks itself.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
void Observable::Notify(UString* event, bool pastThrows) {
    const Threads::Lock lock(mMutex);
    Pass pass{*this, mInnermostPass};
    mInnermostPass = &pass;
    std::exception_ptr first;
    while (pass.next < mListeners.Count()) {
        IObserver* const listener = mListeners[pass.next++];
        if (!pastThrows) {
            listener->Notify(event, this);
            continue;
        }
        try {
            listener->Notify(event, this);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

#pragma GCC diagnostic pop

void Observable::NotifyObservers(UString* event) { Notify(event, false); }

void Observable::NotifyEveryObserver(UString* event) { Notify(event, true); }

void Observable::AddListener(IObserver* listener) {
    const Threads::Lock lock(mMutex);
    // A listener that is not added would miss events in silence, such as a weak reference's death.
    if (listener && !mListeners.Contains(listener) && !mListeners.Add(listener)) {
        throw std::bad_alloc();
    }
}

void Observable::RemoveListener(IObserver* listener) {
    const Threads::Lock lock(mMutex);
    const int index = mListeners.IndexOf(listener);
    if (!mListeners.RemoveAt(index)) return;
    for (Pass* pass = mInnermostPass; pass; pass = pass->outer) {
        if (index < pass->next) --pass->next;
    }
}

}  // namespace VEK::Objects
