/*
 * Tests Observable, which passes events to a list of listeners, and WeakPtrObjAttachment, an
 * Observable that tells its listeners when the object it is attached to dies. The Observers tests
 * write one letter per notice into a shared string, so one comparison shows who heard and in what
 * order, including when listeners change the list, throw or run on several threads. The
 * WeakReferences tests pair each reference with a weak count, as a weak pointer would, and follow
 * both past the object's death. Net object counts and allocation sweeps show whether anything
 * leaked.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <latch>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ErrorLog.h"
#include "support/Race.h"
#include "support/TestAllocator.h"
#include "vek/core/AAttachable.h"
#include "vek/core/Observable.h"
#include "vek/core/WeakPtrObjAttachment.h"
#include "vek/strings/Intern.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::IsEmpty;

/// Signs `heard` with its letter at every event, and reacts to the first.
struct Listener : IObserver {
    Listener(std::string& heard, char letter) : heard(heard), letter(letter) {}

    void Notify(UString* event, Observable* source) override {
        heard += letter;
        lastEvent = event;
        lastSource = source;
        // The reaction is taken out before it runs, so a nested notification does not run it
        // again, and one that throws is spent as well. A test that wants it twice has to set it
        // twice.
        if (reaction) std::exchange(reaction, nullptr)();
    }

    std::string& heard;
    char letter;
    UString* lastEvent = nullptr;
    Observable* lastSource = nullptr;
    std::function<void()> reaction;
};

class Observers : public testing::Test {
protected:
    Observers() {
        // `d` is left out on purpose: tests use it as the listener that is not in the list.
        for (Listener* listener : {&a, &b, &c}) source.AddListener(listener);
    }

    std::string WhoHears(Observable& observable) {
        heard.clear();
        observable.NotifyObservers(event);
        return heard;
    }

    UString* const event = Intern(L"changed");
    std::string heard;
    // Declared before `source`, so the listeners are destroyed after the list that points to them.
    Listener a{heard, 'a'}, b{heard, 'b'}, c{heard, 'c'}, d{heard, 'd'};
    Observable source;
};

TEST_F(Observers, EachListenerHearsOnceInTheOrderOfAdding) {
    // A second adding, a null and the removal of a listener that is not in the list all leave the
    // list as it is.
    source.AddListener(&a);
    source.AddListener(nullptr);
    source.RemoveListener(&d);
    EXPECT_EQ(WhoHears(source), "abc");
    EXPECT_EQ(c.lastEvent, event);
    EXPECT_EQ(c.lastSource, &source);
}

TEST_F(Observers, CopiesHaveListsOfTheirOwn) {
    Observable copy(source);
    copy.RemoveListener(&a);
    EXPECT_EQ(WhoHears(source), "abc");
    // Assignment replaces the list instead of merging it: `a` is gone from the target as it was
    // from the copy.
    source = copy;
    EXPECT_EQ(WhoHears(source), "bc");
}

TEST_F(Observers, CopiesWithoutMemoryThrowAndLeaveTheTargetAsItWas) {
    SweepAllocationFailures([&] {
        Observable target;
        target.AddListener(&d);
        // AddListener may find no memory and leave the list empty without throwing, and then there
        // is nothing to compare.
        if (WhoHears(target) != "d") return;  // no room for the target's own list
        try {
            target = source;
        } catch (const std::bad_alloc&) {
            EXPECT_EQ(WhoHears(target), "d");
            // The state has been checked; the exception goes on to the sweep that caused it.
            throw;
        }
        EXPECT_EQ(WhoHears(target), "abc");
        Observable copy(target);
        EXPECT_EQ(WhoHears(copy), "abc");
    });
}

TEST_F(Observers, RemovalDuringANotificationMakesNobodyMissIt) {
    // Removing `a` or `b` while `b` is being notified moves `c` one place forward, and `c` must
    // still hear. Removing `c`, whose turn has not come, must silence it.
    for (const auto& [removed, expected] : {std::pair{&a, "abc"}, {&b, "abc"}, {&c, "ab"}}) {
        Observable copy(source);
        b.reaction = [&copy, listener = removed] { copy.RemoveListener(listener); };
        EXPECT_EQ(WhoHears(copy), expected) << "b removes " << removed->letter;
    }
}

TEST_F(Observers, RemovalInANestedNotificationAlsoCountsInTheOuterOne) {
    a.reaction = [&] { source.NotifyObservers(event); };
    b.reaction = [&] { source.RemoveListener(&a); };
    // The outer round reaches `a`, whose reaction starts the inner one: "a", then "abc", during
    // which `b` removes `a`. The outer round then goes on with `b` and `c`. If its position were
    // not moved back for the removal it would skip `b` and give "aabcc".
    EXPECT_EQ(WhoHears(source), "aabcbc");
}

TEST_F(Observers, ListenerAddedDuringANotificationHearsIt) {
    c.reaction = [&] { source.AddListener(&d); };
    EXPECT_EQ(WhoHears(source), "abcd");
}

TEST_F(Observers, ListenerThatThrowsLeavesTheSourceUsable) {
    b.reaction = [] { throw std::runtime_error("listener"); };
    heard.clear();
    EXPECT_THROW(source.NotifyObservers(event), std::runtime_error);
    EXPECT_EQ(heard, "ab");  // an ordinary notification ends where a listener throws
    // Runs on another thread because a lock left held by the throw could still let its own thread
    // in. Here it would block, and the join would not return.
    std::jthread([&] { source.RemoveListener(&a); }).join();
    EXPECT_EQ(WhoHears(source), "bc");
}

TEST_F(Observers, ThreadsAreSerialised) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            // Lives on the thread's stack and is removed in every round, so the list holds no
            // pointer to it when the thread ends.
            Listener visitor(heard, 'v');
            for (int round = 0; round < kRounds; ++round) {
                source.AddListener(&visitor);
                source.NotifyObservers(event);
                source.RemoveListener(&visitor);
            }
        });
    }
    // Joins the threads, so `heard` is read only after all writing has ended.
    threads.clear();
    // `b` is in the list throughout and hears each of the 4 * 500 notifications once. The letter
    // 'v' cannot be counted this way, as a visitor also hears the other threads. The string has no
    // lock of its own, so appends that overlapped could spoil the count.
    EXPECT_EQ(std::ranges::count(heard, 'b'), kThreads * kRounds);
}

class WeakReferences : public testing::Test {
protected:
    WeakReferences() { attachment->AddListener(&listener); }

    void TearDown() override {
        // Harmless if the test has already ended the object. The object's own reference goes with
        // it, so both counts reach zero only if the test dropped each reference it took.
        object.reset();
        EXPECT_EQ(WeakPtrObjAttachment::NetObjectCount(), 0);
        EXPECT_EQ(WeakPtrCount::NetObjectCount(), 0);
    }

    // Takes one weak reference: a reference that keeps the attachment alive and a weak count that
    // marks it as not being the object's own.
    void Acquire() {
        attachment->AddRef();
        attachment->IncreaseWeakPtrCount();
    }

    void Drop() {
        // Comes first, because ReleaseRef may delete the attachment.
        attachment->DecreaseWeakPtrCount();
        attachment->ReleaseRef();
    }

    std::string heard;
    Listener listener{heard, '!'};
    // Optional, so that a test can end the object's life at a chosen moment with reset().
    std::optional<AAttachable> object{std::in_place};
    WeakPtrObjAttachment* const attachment = WeakPtrObjAttachment::Create(&*object);
};

TEST_F(WeakReferences, ObjectHasOneAttachmentUnderItsClassName) {
    EXPECT_EQ(WeakPtrObjAttachment::Create(&*object), attachment);
    EXPECT_EQ(WeakPtrObjAttachment::Create(nullptr), nullptr);
    // The one reference is the object's own. Create adds none for its caller, even when called
    // again, so a caller that keeps the pointer past the object's death has to add one.
    EXPECT_EQ(attachment->RefCount(), 1);
    EXPECT_EQ(object->GetAttachmentRefCountedData(Intern(L"WeakPtrObjAttachment")), attachment);
}

TEST_F(WeakReferences, OnlyTheDeathOfTheObjectIsAnnounced) {
    Acquire();
    Drop();
    EXPECT_EQ(heard, "");
    object.reset();
    EXPECT_EQ(heard, "!");
    EXPECT_EQ(listener.lastEvent, Intern(L"PointerDeadEventID"));
}

TEST_F(WeakReferences, AttachmentOutlivesTheObjectUntilTheLastReferenceIsDropped) {
    Acquire();
    Acquire();
    EXPECT_FALSE(attachment->IsObjectDeleted());
    object.reset();
    EXPECT_TRUE(attachment->IsObjectDeleted());
    EXPECT_EQ(heard, "!");
    Drop();
    EXPECT_TRUE(attachment->IsObjectDeleted());
    Drop();
    // One notice for the death and one for each reference dropped after it. The second Drop
    // deletes the attachment, so nothing may touch it from here on.
    EXPECT_EQ(heard, "!!!");
}

TEST_F(WeakReferences, ListenerMayDropItsReferenceOnHearingOfTheDeath) {
    Acquire();
    listener.reaction = [&] {
        // Leaves the list first, as the release inside Drop sends a notice of its own and would
        // add a second '!'.
        attachment->RemoveListener(&listener);
        Drop();
    };
    object.reset();
    EXPECT_EQ(heard, "!");
}

TEST_F(WeakReferences, CopyHasTheListenersAndAWeakCountOfItsOwn) {
    WeakPtrObjAttachment copy(*attachment);
    EXPECT_EQ(copy.RefCount(), 0);
    copy.NotifyObservers(nullptr);
    EXPECT_EQ(heard, "!");
    object.reset();
    // The weak count left is the copy's; the original's went with the object and its attachment.
    EXPECT_EQ(WeakPtrCount::NetObjectCount(), 1);
}

TEST_F(WeakReferences, CopyLeavesTheAnswersOfItsSourceAlone) {
    const WeakPtrObjAttachment copy(*attachment);
    EXPECT_FALSE(attachment->IsObjectDeleted());
    Acquire();
    EXPECT_FALSE(attachment->IsObjectDeleted());
    Drop();
    EXPECT_EQ(heard, "");

    // A copy on the heap, weakly referenced in its own right, neither.
    WeakPtrObjAttachment* const held = New<WeakPtrObjAttachment>(*attachment);
    ASSERT_NE(held, nullptr);
    held->AddRef();
    // Two references against one weak count. The extra one takes the part that the object's own
    // reference plays in an attachment, so `held` does not count its object as deleted, and its
    // releases stay silent.
    held->AddRef();
    held->IncreaseWeakPtrCount();
    EXPECT_FALSE(attachment->IsObjectDeleted());
    EXPECT_FALSE(held->IsObjectDeleted());
    held->DecreaseWeakPtrCount();
    held->ReleaseRef();
    EXPECT_EQ(heard, "");
    // Drops the extra reference and with it deletes `held`.
    held->ReleaseRef();
    EXPECT_FALSE(attachment->IsObjectDeleted());
}

TEST_F(WeakReferences, CopyWithoutMemoryLeavesNothingBehind) {
    SweepAllocationFailures([&] {
        WeakPtrObjAttachment copy(*attachment);
        // The attachment's own count and the copy's. A copy that failed in an earlier round and
        // left its count behind would raise this above 2.
        EXPECT_EQ(WeakPtrCount::NetObjectCount(), 2);
        // A copy without its listeners would have to throw instead.
        heard.clear();
        copy.NotifyObservers(nullptr);
        EXPECT_EQ(heard, "!");
    });
}

TEST_F(WeakReferences, AssignmentLeavesEveryWeakCountWithItsHolders) {
    const int liveCounts = WeakPtrCount::NetObjectCount();
    const int liveAttachments = WeakPtrObjAttachment::NetObjectCount();
    // With no reference on the source there is no weak count of its own to hide a decrease that
    // reaches it by mistake.
    for (const int sourceReferences : {1, 0}) {
        SCOPED_TRACE(sourceReferences);
        std::optional<AAttachable> target{std::in_place}, source{std::in_place};
        WeakPtrObjAttachment* const t = WeakPtrObjAttachment::Create(&*target);
        WeakPtrObjAttachment* const s = WeakPtrObjAttachment::Create(&*source);
        for (int i = 0; i < sourceReferences; ++i) {
            s->AddRef();
            s->IncreaseWeakPtrCount();
        }
        t->AddRef();
        t->IncreaseWeakPtrCount();
        *t = *s;
        // Must come off the count that `t` had before the assignment. If `t` had taken over the
        // count of `s`, this would falsify the answers of `s`.
        t->DecreaseWeakPtrCount();
        t->ReleaseRef();
        target.reset();
        // One weak count for each living attachment: the source's.
        ASSERT_EQ(WeakPtrCount::NetObjectCount(), liveCounts + 1);
        EXPECT_FALSE(s->IsObjectDeleted());
        for (int i = 0; i < sourceReferences; ++i) {
            s->DecreaseWeakPtrCount();
            s->ReleaseRef();
        }
        EXPECT_FALSE(s->IsObjectDeleted());
        source.reset();
        EXPECT_EQ(WeakPtrCount::NetObjectCount(), liveCounts);
        EXPECT_EQ(WeakPtrObjAttachment::NetObjectCount(), liveAttachments);
    }
}

TEST_F(WeakReferences, ListenerThatThrowsCostsNoRelease) {
    Acquire();
    Acquire();
    object.reset();
    for (const int remaining : {1, 0}) {
        SCOPED_TRACE(remaining);
        // Set anew for each release, because Listener spends its reaction. At the death above
        // there was none, so that notice did not throw.
        listener.reaction = [] { throw std::runtime_error("listener"); };
        attachment->DecreaseWeakPtrCount();
        EXPECT_THROW(attachment->ReleaseRef(), std::runtime_error);
        // At 0 the release has deleted the attachment in spite of the throw, so there is no count
        // left to read.
        if (remaining > 0) {
            EXPECT_EQ(attachment->RefCount(), remaining);
        }
    }
    EXPECT_EQ(WeakPtrObjAttachment::NetObjectCount(), 0);
    EXPECT_EQ(WeakPtrCount::NetObjectCount(), 0);
}

TEST_F(WeakReferences, ListenerThatThrowsAtTheDeathIsReportedAndTheProcessGoesOn) {
    // The throw comes from inside the dying object's destructor; were it let out, the process would
    // end.
    InChildProcess([] {
        // With no reference the attachment dies together with the object; with one it stays and
        // must still answer correctly after the throw.
        for (const int references : {0, 1}) {
            SCOPED_TRACE(references);
            const int attachments = WeakPtrObjAttachment::NetObjectCount();
            std::string heard;
            Listener thrower{heard, 't'};
            thrower.reaction = [] { throw std::runtime_error("listener"); };
            std::optional<AAttachable> dying{std::in_place};
            WeakPtrObjAttachment* const attachment = WeakPtrObjAttachment::Create(&*dying);
            attachment->AddListener(&thrower);
            for (int i = 0; i < references; ++i) {
                attachment->AddRef();
                attachment->IncreaseWeakPtrCount();
            }
            const ErrorLog log;
            dying.reset();
            EXPECT_EQ(heard, "t");
            EXPECT_THAT(log.Messages(),
                        testing::ElementsAre(L"An attachment's value threw on its release."));
            if (references > 0) {
                EXPECT_EQ(attachment->RefCount(), references);
                EXPECT_TRUE(attachment->IsObjectDeleted());
                // The reaction was spent at the death, so this release sends its notice without a
                // throw.
                attachment->DecreaseWeakPtrCount();
                attachment->ReleaseRef();
            }
            EXPECT_EQ(WeakPtrObjAttachment::NetObjectCount(), attachments);
        }
    });
}

TEST_F(WeakReferences, EveryListenerHearsOfTheDeathAfterOneThrows) {
    // The throw comes from inside the dying object's destructor.
    InChildProcess([&] {
        std::string counted;
        Listener counter{counted, 'c'};
        listener.reaction = [] { throw std::runtime_error("listener"); };
        // Added after the listener that throws, so it hears only if the notice carries on past the
        // exception.
        attachment->AddListener(&counter);
        Acquire();
        {
            // The log covers the death alone. There the exception is reported, since it cannot
            // leave a destructor; at the later release it reaches the caller instead.
            const ErrorLog log;
            object.reset();
            EXPECT_EQ(heard, "!");
            EXPECT_EQ(counted, "c");
            EXPECT_EQ(counter.lastEvent, Intern(L"PointerDeadEventID"));
            EXPECT_THAT(log.Messages(),
                        testing::ElementsAre(L"An attachment's value threw on its release."));
        }
        EXPECT_TRUE(attachment->IsObjectDeleted());
        EXPECT_EQ(attachment->RefCount(), 1);

        // The notice of the later release, which also deletes the attachment.
        listener.reaction = [] { throw std::runtime_error("listener"); };
        attachment->DecreaseWeakPtrCount();
        EXPECT_THROW(attachment->ReleaseRef(), std::runtime_error);
        EXPECT_EQ(heard, "!!");
        EXPECT_EQ(counted, "cc");
    });
}

TEST_F(WeakReferences, FirstExceptionOfADeathNoticePassesOnOnceAllHaveHeard) {
    std::string later;
    Listener second{later, 's'}, last{later, 'l'};
    attachment->AddListener(&second);
    attachment->AddListener(&last);
    Acquire();
    Acquire();
    {
        const ErrorLog log;
        object.reset();
        EXPECT_THAT(log.Messages(), IsEmpty());
    }
    for (const int remaining : {1, 0}) {
        SCOPED_TRACE(remaining);
        // Removes the letters of the death notice or of the previous round, so that "sl" stands
        // for this release alone.
        later.clear();
        listener.reaction = [] { throw std::runtime_error("first"); };
        second.reaction = [] { throw std::logic_error("second"); };
        attachment->DecreaseWeakPtrCount();
        // Both listeners throw, and the type tells which exception came through: logic_error is no
        // runtime_error, so only the first one thrown satisfies this.
        EXPECT_THROW(attachment->ReleaseRef(), std::runtime_error);
        EXPECT_EQ(later, "sl");
        if (remaining > 0) {
            EXPECT_EQ(attachment->RefCount(), remaining);
        }
    }
}

/// Asks the attachment at each notice whether its object is gone.
struct Inquirer : IObserver {
    void Notify(UString*, Observable*) override {
        // Asks from within the notice, so the attachment must still be alive and able to answer
        // even during the release that deletes it.
        answers.push_back(attachment->IsObjectDeleted());
    }

    const WeakPtrObjAttachment* attachment = nullptr;
    std::vector<bool> answers;
};

TEST_F(WeakReferences, EveryDeathNoticeFindsTheObjectDeleted) {
    for (const int references : {0, 1, 2}) {
        SCOPED_TRACE(references);
        // Declared before the object, so it is still there for the notice that the object's death
        // sends.
        Inquirer inquirer;
        std::optional<AAttachable> object{std::in_place};
        WeakPtrObjAttachment* const attachment = WeakPtrObjAttachment::Create(&*object);
        inquirer.attachment = attachment;
        attachment->AddListener(&inquirer);
        for (int i = 0; i < references; ++i) {
            attachment->AddRef();
            attachment->IncreaseWeakPtrCount();
        }
        object.reset();
        for (int i = 0; i < references; ++i) {
            attachment->DecreaseWeakPtrCount();
            attachment->ReleaseRef();
        }
        // The death, then the release of each weak reference.
        EXPECT_EQ(inquirer.answers, std::vector<bool>(references + 1, true));
    }
}

/// Counts the notices of a death, from whichever thread they come.
struct DeathCounter : IObserver {
    void Notify(UString* event, Observable*) override {
        // Visitors send null events through the same attachment; those must not count as deaths.
        if (event == WeakPtrEvents::PointerDeadEventID()) ++deaths;
    }

    std::atomic<int> deaths = 0;
};

TEST_F(WeakReferences, ListenersComeAndGoOnOtherThreadsWhileOneThreadEndsTheObject) {
    constexpr int kVisitors = 4;
    for (int round = 0; round < 50 && !HasFailure(); ++round) {
        std::optional<AAttachable> owned{std::in_place};
        WeakPtrObjAttachment* const watched = WeakPtrObjAttachment::Create(&*owned);
        ASSERT_NE(watched, nullptr);
        DeathCounter counter;
        watched->AddListener(&counter);
        std::atomic<bool> dead = false;
        // Lets the death wait until each visitor has been added at least once, so that the
        // visitors are at work when the object goes.
        std::latch visiting(kVisitors);
        Race(kVisitors + 1, [&](int thread) {
            if (thread == 0) {
                // The weak references and the death, on one thread.
                for (int i = 0; i < 20; ++i) {
                    watched->AddRef();
                    watched->IncreaseWeakPtrCount();
                    watched->DecreaseWeakPtrCount();
                    watched->ReleaseRef();
                }
                // This reference keeps the attachment alive after the death, while the visitors
                // still use it. It is dropped only after the race.
                watched->AddRef();
                watched->IncreaseWeakPtrCount();
                EXPECT_EQ(counter.deaths, 0);
                visiting.wait();
                owned.reset();
                EXPECT_EQ(counter.deaths, 1);
                EXPECT_TRUE(watched->IsObjectDeleted());
                // Set after the death, so visitors keep coming and going throughout it. As it also
                // follows the wait on the latch, no visitor can find it true before its first
                // pass.
                dead = true;
                return;
            }
            std::string heard;
            Listener visitor{heard, 'v'};
            for (bool first = true; !dead; first = false) {
                watched->AddListener(&visitor);
                if (first) visiting.count_down();
                watched->NotifyObservers(nullptr);
                // Removed in every pass, so no pointer to this local listener stays in the list
                // when its thread leaves.
                watched->RemoveListener(&visitor);
            }
        });
        watched->DecreaseWeakPtrCount();
        watched->ReleaseRef();
        // One notice from the death and one from the release just above. The 20 rounds before the
        // death announced nothing.
        EXPECT_EQ(counter.deaths, 2);
    }
}

TEST_F(WeakReferences, CreationWithoutMemoryLeavesTheObjectAsItWas) {
    SweepAllocationFailures([] {
        AAttachable other;
        const WeakPtrObjAttachment* const created = WeakPtrObjAttachment::Create(&other);
        // Either both exist or neither does: a failed Create returns null and leaves no attachment
        // data on the object.
        EXPECT_EQ(created != nullptr, other.Attachments() != nullptr);
    });
}

}  // namespace
}  // namespace VEK::Objects
