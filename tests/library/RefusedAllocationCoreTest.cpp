// The runtime's own calls under refused allocations and throwing host values: attachments,
// interning, listeners, the factory and the start, the pipe's terminal and the settings. Each row
// makes the first, second, ... allocation of one call fail, by null and by std::bad_alloc, for a
// moment and for good: the call answers its failure with its object as it was, or succeeds whole,
// nothing leaks, and the object works afterwards.

#include <gmock/gmock.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ErrorLog.h"
#include "support/Race.h"
#include "support/Runtime.h"
#include "support/TestAllocator.h"
#include "vek/Vek.h"

namespace VEK::Objects {
namespace {

using namespace Testing;
using testing::AnyOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StrEq;

/// Whether `step` returned, rather than letting `std::bad_alloc` pass.
bool Returns(auto step) {
    // Only std::bad_alloc becomes an answer. Another exception passes through to the caller, so a
    // step that breaks for a different reason is not mistaken for a refused allocation.
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

/// Longer than a value string holds inside itself, so that copying it allocates.
const std::wstring kLongText =
    L"a-name-that-is-longer-than-a-value-string-holds-inside-itself-0123456";
// Eighty characters, with a leading slash and no trailing one. SweepDirectory expects the stored
// form to be this text with a slash added at its end.
const std::wstring kLongPath = L"/" + std::wstring(79, L'd');

/// An owned value that counts the calls of its `Delete`, which may throw; it never frees itself.
struct HostValue final : IDelete {
    explicit HostValue(bool throws = false) : throws(throws) {}
    void Delete() override {
        // Counted before the throw, so a call that ends in an exception still shows in `deletes`.
        // The tests compare this count with 1 to find a value that was freed twice or not at all.
        ++deletes;
        if (throws) throw std::runtime_error("the host refuses to let go");
    }
    bool throws;
    int deletes = 0;
};

/// An owned value on the heap.
struct HeapValue final : IDelete {
    explicit HeapValue(int number) : number(number) {}
    int number;
};

/// A reference-counted value whose release throws while `throws` is set.
class ThrowingRelease final : public ARefCounted {
    VEK_IDENTITY(ThrowingRelease, ARefCounted)

public:
    int CurObjectCount() const override { return 0; }

    void ReleaseRef() override {
        const bool throwing = throws;  // the release may delete the object
        // The base class releases first, so by the time the exception leaves, the reference has
        // already been given up. A caller that catches it must not release a second time.
        ARefCounted::ReleaseRef();
        if (throwing) throw std::runtime_error("a listener threw at the release");
    }
    bool throws = true;
};

// Counts rather than flags: a listener that had been entered twice would be heard twice and fail
// the comparisons with 1.
struct Listener final : IObserver {
    void Notify(UString*, Observable*) override { ++heard; }
    int heard = 0;
};

// The tests call this again for each lookup instead of keeping the pointer. That works because
// interning equal text gives the same pointer, which is what attachments are found by.
UString* Token() { return Intern(L"refused-allocation-token"); }

// Item by item, the host's own steps.

TEST(RefusedAllocationCore, ReplacingAnOwnedValueWhoseOldValueThrowsFreesEachValueOnce) {
    using Setter = bool (*)(AAttachable&, IDelete*);
    // Three ways into the same replacement: two members, and a static function that takes the host
    // as an argument. The lambdas capture nothing, so they convert to the plain function pointer
    // `Setter`.
    const struct {
        const char* name;
        Setter set;
    } setters[] = {
        {"SetIDeleteAttachment",
         [](AAttachable& host, IDelete* value) {
             return host.SetIDeleteAttachment(Token(), value);
         }},
        {"SetAttachment",
         [](AAttachable& host, IDelete* value) { return host.SetAttachment(Token(), value); }},
        {"static SetIDeleteAttachment",
         [](AAttachable& host, IDelete* value) {
             return AAttachable::SetIDeleteAttachment(&host, Token(), value);
         }},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        const ErrorLog log;
        // Both values live on the stack outside the host's block. They outlast the host, whose
        // destructor may still call Delete on what it holds, and their counts can be read once it
        // is gone.
        HostValue old(true);
        HostValue fresh;
        bool threw = false;
        {
            AAttachable host;
            ASSERT_TRUE(host.AddIDeleteAttachment(Token(), &old));
            try {
                // Two outcomes are accepted. Either the setter returns true, the host owns `fresh`
                // and the old value's exception has been swallowed, or the exception comes through
                // and `fresh` still belongs to the test.
                EXPECT_TRUE(setter.set(host, &fresh));
            } catch (...) {
                // The header's promise: a call that throws has not taken the value.
                threw = true;
                fresh.Delete();
            }
            EXPECT_EQ(host.GetAttachmentIDeleteData(Token()) == &fresh, !threw);
        }
        // Where the setter returned, it deleted `old` once and the host's destructor deleted
        // `fresh` once. Where it threw, `old` was deleted by the setter and `fresh` by the catch
        // block. A host that still held either value would raise its count to 2.
        EXPECT_EQ(old.deletes, 1);
        EXPECT_EQ(fresh.deletes, 1);
        if (!threw) {
            EXPECT_THAT(log.Messages(),
                        ElementsAre(L"An attachment's value threw on its release."));
        }
    }
}

TEST(RefusedAllocationCore, ReplacingACountedValueWhoseReleaseThrowsKeepsTheCountsRight) {
    const ErrorLog log;
    auto* const old = New<ThrowingRelease>();
    auto* const fresh = New<ThrowingRelease>();
    ASSERT_TRUE(old && fresh);
    // The host releases this value in its destructor, where an exception would end the process.
    // Only the release of the replaced value is meant to throw.
    fresh->throws = false;
    // The test takes a reference of its own to both values. These keep the objects alive past the
    // host, so that the counts can be read afterwards, and they are given back by the last two
    // lines.
    old->AddRef();
    fresh->AddRef();
    bool threw = false;
    {
        AAttachable host;
        ASSERT_TRUE(host.AddRefCountedAttachment(Token(), old));
        try {
            EXPECT_TRUE(host.SetRefCountedAttachment(Token(), fresh));
        } catch (...) {
            threw = true;
        }
        EXPECT_EQ(host.GetAttachmentRefCountedData(Token()) == fresh, !threw);
        // Switched off after the replacement has been judged, because `old` is released again at
        // the end of the test, outside any try block.
        old->throws = false;
    }
    EXPECT_EQ(old->RefCount(), 1);
    EXPECT_EQ(fresh->RefCount(), 1);
    // An exception has to be reported in exactly one way: if it reached the caller the log stays
    // empty, and if the host swallowed it there is one message.
    EXPECT_EQ(log.Messages().size(), threw ? 0U : 1U);
    old->ReleaseRef();
    fresh->ReleaseRef();
}

// Starts change the whole process, so the sweep of them runs in a child process.
TEST(RefusedAllocationCore, AStartWithoutMemorySaysWhetherTheLibraryHasItsOwnClasses) {
    InChildProcess([] {
        const ErrorLog reports;
        // Both strings are interned before the library is stopped and before an allocator refuses
        // anything, so the sweep below meets the allocations of the start and not those of its own
        // names.
        UString* const grid = GridLocaleStrategy::InterfaceID();
        UString* const name = Intern(L"p");
        // Each start below begins from a stopped library.
        ObjModel::Release();
        int factoriesWithoutOwnClasses = 0;
        for (const Failure how : kFailures) {
            for (const Shortage shortage : {Shortage::kPassing, Shortage::kLasting}) {
                // The loop has no upper bound: it ends at the first start that met no refusal. If
                // a start made 5 allocations, the passing shortage would fail numbers 1 to 5 in
                // turn, and n = 6 would run through whole, be checked like the others and end the
                // loop.
                for (int n = 1;; ++n) {
                    SCOPED_TRACE(testing::Message()
                                 << "allocation " << n
                                 << (how == Failure::kNull ? " is null" : " throws")
                                 << (shortage == Shortage::kLasting ? " and every later one" : ""));
                    TestAllocator allocator;
                    shortage == Shortage::kLasting ? allocator.FailFrom(n, how)
                                                   : allocator.FailNth(n, how);
                    const bool started = ObjModel::Initialize();
                    // Read before the factory is used below, so that it tells about the start
                    // alone. Zero means that n has gone past the last allocation of a start.
                    const int failures = allocator.Failures();
                    allocator.StopFailing();
                    // The grid strategy stands for the library's own classes. The factory pointer
                    // is tested first, because a start can fail before there is a factory to ask.
                    const bool hasOwnClasses =
                        Runtime::mFactory && Runtime::mFactory->Contains(grid);
                    // Equality checks both directions: a start that says true without the classes
                    // is as wrong as one that says false although they are there.
                    EXPECT_EQ(started, hasOwnClasses);
                    if (Runtime::mFactory && !hasOwnClasses) ++factoriesWithoutOwnClasses;

                    // The factory that a shortage met takes prototypes once memory is back.
                    {
                        // The prototype lives in a block of its own, so that its reference is gone
                        // before Release and before LiveBlocks is read. Otherwise the matrix would
                        // still count as a live block.
                        const AutoPtr prototype = New<SharedMatrix>();
                        ClassFactory& factory = ObjModel::Factory();
                        EXPECT_TRUE(factory.AddObject(name, prototype.Get()));
                        // The prototype added here makes 1; the grid strategy makes it 2 where the
                        // library's own classes were registered.
                        EXPECT_EQ(factory.Count(), factory.Contains(grid) ? 2 : 1);
                    }
                    ObjModel::Release();
                    EXPECT_EQ(allocator.LiveBlocks(), 0);
                    if (failures == 0) break;
                }
            }
        }
        // The sweep met the registration of the library's own classes, not only the factory.
        EXPECT_GT(factoriesWithoutOwnClasses, 0);
        // The last turn of the loop left the library stopped, so it is started again before the
        // child process ends.
        ObjModel::Initialize();
    });
}

TEST(RefusedAllocationCore, ANamedLockTellsWhetherItHoldsItsName) {
    InChildProcess([] {
        // Without a started library there is no mutex to be had.
        ObjModel::Release();
        // This lock is still alive when Initialize runs below, so its destructor meets a started
        // library although the lock holds nothing that it could give back.
        const Threads::NamedLock<Threads::SpinLock> unstarted(Intern(L"refused-allocation-lock"));
        EXPECT_FALSE(unstarted.IsLocked());
        ObjModel::Initialize();
    });
    // A null name gives a lock that holds nothing, and IsLocked says so even though the library is
    // running.
    const Threads::NamedLock<Threads::Lock> none(nullptr);
    EXPECT_FALSE(none.IsLocked());
    const Threads::NamedLock<Threads::Lock> held(Intern(L"refused-allocation-lock"));
    EXPECT_TRUE(held.IsLocked());
}

// Readers take no lock, so the heads that a table takes late must reach them whole.
TEST(RefusedAllocationCore, TablesMadeWithoutMemoryTakeTheirStorageOnceForThreadsThatInternAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kTexts = 200;
    std::optional<UniqueStringTable> wide;
    std::optional<UniqueStringTableA> narrow;
    {
        // The allocator's life ends with this block, so just the making of the tables is refused.
        // Their storage is then first taken inside the race, by whichever thread gets there first.
        // The optionals let the tables be built here and outlive the block.
        TestAllocator refusing;
        refusing.FailAll();
        wide.emplace();
        narrow.emplace();
    }
    // Sized before the race, with one inner vector for each thread, so the threads share the
    // tables but no vector that they write to.
    std::vector<std::vector<const void*>> seen(kThreads);
    Race(kThreads, [&](int thread) {
        for (int i = 0; i < kTexts; ++i) {
            seen[thread].push_back(wide->Intern((L"text " + std::to_wstring(i)).c_str()));
            seen[thread].push_back(narrow->Intern(("text " + std::to_string(i)).c_str()));
        }
    });
    EXPECT_THAT(seen[0], testing::Each(testing::NotNull()));
    // The threads intern the same texts in the same order, so equal vectors mean that a text has
    // one address whichever thread asked first.
    for (int thread = 1; thread < kThreads; ++thread) EXPECT_EQ(seen[thread], seen[0]);
    // Four threads intern 200 narrow texts each. A count of 200, not 800, shows that no text was
    // entered twice.
    EXPECT_EQ(narrow->Count(), kTexts);
}

// The sweep: one row a call.

void SweepAttachmentAdd() {
    Owned<HeapValue> value(New<HeapValue>(7));
    // The making of the value can itself meet the refusal. The host has not been touched then, and
    // there is nothing to check.
    if (!value) return;
    AAttachable host;
    if (host.AddIDeleteAttachment(Token(), value.get())) {
        // `release` hands the value over in the same expression that compares it: from here the
        // host deletes it. On the other path `value` keeps it and frees it, so neither path frees
        // twice.
        EXPECT_EQ(host.GetAttachmentIDeleteData(Token()), value.release());
    } else {
        EXPECT_EQ(host.Attachments(), nullptr);
    }
}

void SweepAttachmentSetOnAnAbsentToken() {
    const AutoPtr counted = New<SharedMatrix>();
    if (!counted) return;
    AAttachable host;
    bool answered = false;
    // The call can fail by answering false or by std::bad_alloc, and both count as not added.
    // `Returns` has to stand on the left of &&, because it is what sets `answered`.
    const bool added =
        Returns([&] { answered = host.SetAttachment(Token(), counted.Get()); }) && answered;
    EXPECT_EQ(host.GetAttachmentRefCountedData(Token()), added ? counted.Get() : nullptr);
    // One reference is the test's own AutoPtr and the second is the host's. A failed call that
    // kept 2 would leak the matrix.
    EXPECT_EQ(counted->RefCount(), added ? 2 : 1);
}

void SweepWeakReference() {
    TriStateCommon object;
    WeakPtrObjAttachment* const weak = WeakPtrObjAttachment::Create(&object);
    // Covers both outcomes: after a success the object holds this very attachment, and after a
    // refusal both sides are null, so nothing half made stays attached.
    EXPECT_EQ(object.GetAttachmentRefCountedData(WeakPtrObjAttachment::InterfaceID()), weak);
    Listener listener;
    const bool added = weak && Returns([&] { weak->AddListener(&listener); });
    if (!weak) return;
    // Clearing the attachments is what makes the weak reference notify. It is done by hand while
    // the listener is alive, since `listener` is destroyed before `object`.
    object.ClearAttachments();
    EXPECT_EQ(listener.heard, added ? 1 : 0);
}

void SweepAddListener() {
    Observable subject;
    Listener listener;
    const bool added = Returns([&] { subject.AddListener(&listener); });
    // Notified with memory to spare, so that a listener that hears nothing can be put down to the
    // registration and not to the delivery.
    WithPlentyOfMemory([&] { subject.NotifyObservers(Token()); });
    EXPECT_EQ(listener.heard, added ? 1 : 0);
}

template <class Table, class Char>
void SweepTableMadeInAShortage(const Char* text) {
    Table table;
    auto* const during = table.Intern(text);
    if (during) {
        EXPECT_STREQ(during->Buffer(), text);
    }
    // The table was made, and possibly asked once, during the shortage. It has to recover by
    // itself, since nothing here builds it anew.
    auto* const after = WithPlentyOfMemory([&] { return table.Intern(text); });
    ASSERT_NE(after, nullptr) << "the table took no strings once memory was back";
    EXPECT_STREQ(after->Buffer(), text);
    if (during) {
        EXPECT_EQ(after, during);
    }
    // This lookup stands outside WithPlentyOfMemory on purpose: a text that the table already
    // holds must be found even while allocations are refused.
    EXPECT_EQ(table.Intern(text), after);
}

template <class Table, class Char>
void SweepUniqueName(const std::basic_string<Char>& stem) {
    std::optional<Table> table;
    // The table gets its memory freely, so the refusals fall on the making of the name.
    WithPlentyOfMemory([&] { table.emplace(); });
    const auto numbered = [&](char number) { return stem + Char('_') + Char(number); };
    const auto* const made = table->CreateUniqueName(stem.c_str());
    if (made) {
        EXPECT_EQ(made->Buffer(), numbered('0'));
    }
    const auto* const next =
        WithPlentyOfMemory([&] { return table->CreateUniqueName(stem.c_str()); });
    ASSERT_NE(next, nullptr);
    // Numbers start at 0. After a first name "stem_0" the next is "stem_1"; if the first call
    // failed, the next must still be "stem_0", since a failure may not use up a number.
    EXPECT_EQ(next->Buffer(), numbered(made ? '1' : '0')) << "a name without memory used a number";
}

template <class Char>
void SweepToKString(const std::basic_string<Char>& text) {
    const auto* const string = WithPlentyOfMemory([&] {
        // Has to be `if constexpr`: the two branches return different pointer types, from which a
        // plain `if` could not deduce one return type.
        if constexpr (std::is_same_v<Char, wchar_t>) {
            return Intern(text.c_str());
        } else {
            return InternA(text.c_str());
        }
    });
    ASSERT_NE(string, nullptr);
    const Owned<KString> copy(string->ToKString());
    // Null is a whole answer to a refusal. A copy that does exist must be complete, and its length
    // would betray one that was cut short.
    if (!copy) return;
    EXPECT_TRUE(copy->IsOK());
    EXPECT_EQ(copy->GetLen(), text.size());
}

void SweepFactory() {
    const AutoPtr first = New<SharedMatrix>();
    if (!first) return;
    ClassFactory factory;
    const bool added = factory.AddObject(Intern(L"p"), first.Get());
    EXPECT_EQ(factory.Contains(Intern(L"p")), added);
    // The factory's reference is the second one. It may exist only if AddObject said true.
    EXPECT_EQ(first->RefCount(), added ? 2 : 1);
    EXPECT_TRUE(WithPlentyOfMemory([&] {
        const AutoPtr second = New<SharedMatrix>();
        return factory.AddObject(Intern(L"q"), second.Get());
    })) << "the factory took no prototypes once memory was back";
    // "q" is there in both cases, and "p" only if its own call succeeded, so a failed entry may
    // not be counted either.
    EXPECT_EQ(factory.Count(), added ? 2 : 1);
}

void SweepNamedLock() {
    UString* const name = Intern(L"refused-allocation-lock");
    {
        const Threads::NamedLock<Threads::Lock> lock(name);
        // Either answer is allowed under a refusal. What counts is that the lock's end leaves the
        // name free: the block closes before the same thread asks for it again.
        static_cast<void>(lock.IsLocked());
    }
    EXPECT_TRUE(
        WithPlentyOfMemory([&] { return Threads::NamedLock<Threads::Lock>(name).IsLocked(); }));
}

void SweepNew() {
    const Owned<HeapValue> value(New<HeapValue>(42));
    if (value) {
        EXPECT_EQ(value->number, 42);
    }
}

// The rows pass one overloaded name for both arguments. The parameter types pick the getter for
// `Get` and the setter for `Set`.
template <KString* (*Get)(), void (*Set)(const KString&)>
void SweepDirectory() {
    const wchar_t* const kOld = L"/opt/vek/plugins/";
    WithPlentyOfMemory([&] { Set(kOld); });
    // The short directory lives inside the value, so the long one's block goes back at the end.
    const struct Restore {
        // Runs on the early return of an ASSERT as well, so a failing row does not leave the long
        // path's block behind.
        ~Restore() {
            WithPlentyOfMemory([&] { Set(old); });
        }
        const wchar_t* old;
    } restore{kOld};
    // The call under test gives no answer, so its success is read back below: the stored text is
    // the old directory or the long one with its slash, and nothing in between.
    Set(kLongPath.c_str());
    {
        const Owned<KString> stored(WithPlentyOfMemory(Get));
        ASSERT_TRUE(stored && stored->IsOK());
        EXPECT_THAT(stored->Buffer(), AnyOf(StrEq(kOld), StrEq(kLongPath + L"/")));
        // Read while allocations may be refused, unlike `stored` above: the getter gives null or a
        // full copy of what is stored.
        const Owned<KString> copy(Get());
        if (copy) {
            EXPECT_TRUE(copy->IsOK());
            EXPECT_STREQ(copy->Buffer(), stored->Buffer());
        }
    }
}

/// A server that reads what a terminal sends.
struct PipePair {
    PipePair() {
        server.PID(getpid());
        client.PID(getpid());
        // Both ends carry this process's id, so they meet inside the test. && connects the server
        // first and leaves the client alone if that fails.
        EXPECT_TRUE(server.PipeConnect(true) && client.PipeConnect(false));
    }

    /// The records up to "end:", which is sent now.
    std::vector<std::string> Received() {
        client.Send("end", "");
        std::vector<std::string> records;
        KStringA record;
        // At most two records are expected, the command and the end. Room for a third lets a stray
        // record show up in the comparison and still bounds the loop.
        while (records.size() < 3 && server.Read(record, '\f')) {
            records.emplace_back(record.Buffer());
            if (records.back() == "end:") break;
        }
        return records;
    }

    TwoWayPipeBase server{true};
    PipeTerminal client{false};
};

void SweepTerminalSend() {
    const std::string text(600, 't');
    const std::unique_ptr<PipePair> pair =
        WithPlentyOfMemory([] { return std::make_unique<PipePair>(); });
    // Send's outcome is read from Flush: true requires the full 600 characters to arrive, and
    // false requires that no part of the record does.
    pair->client.Send("cmd", text.c_str());
    const bool flushed = pair->client.Flush();
    const auto received = WithPlentyOfMemory([&] { return pair->Received(); });
    if (flushed) {
        EXPECT_THAT(received, ElementsAre("cmd:" + text, "end:"));
    } else {
        EXPECT_THAT(received, ElementsAre("end:"));
    }
    // A failure is reported once. With memory back and nothing left to send, Flush must answer
    // true again.
    EXPECT_TRUE(WithPlentyOfMemory([&] { return pair->client.Flush(); }));
}

// A row's function runs once for each refused allocation, so it builds its objects anew and leaves
// nothing behind for the next run.
constexpr struct {
    const char* name;
    void (*sweep)();
} kRows[] = {
    {"AAttachable::AddIDeleteAttachment", SweepAttachmentAdd},
    {"AAttachable::SetAttachment on an absent token", SweepAttachmentSetOnAnAbsentToken},
    {"WeakPtrObjAttachment::Create and AddListener", SweepWeakReference},
    {"Observable::AddListener", SweepAddListener},
    {"UniqueStringTable made in a shortage",
     [] { SweepTableMadeInAShortage<UniqueStringTable>(L"x"); }},
    {"UniqueStringTableA made in a shortage",
     [] { SweepTableMadeInAShortage<UniqueStringTableA>("x"); }},
    {"UniqueStringTable::CreateUniqueName", [] { SweepUniqueName<UniqueStringTable>(kLongText); }},
    {"UniqueStringTableA::CreateUniqueName",
     [] { SweepUniqueName<UniqueStringTableA>(std::string(kLongText.begin(), kLongText.end())); }},
    {"UString::ToKString", [] { SweepToKString(kLongText); }},
    {"UStringA::ToKString",
     [] { SweepToKString(std::string(kLongText.begin(), kLongText.end())); }},
    {"ClassFactory::AddObject", SweepFactory},
    {"Threads::NamedLock", SweepNamedLock},
    {"New<T>", SweepNew},
    {"ObjModel::PluginDirectory",
     SweepDirectory<ObjModel::PluginDirectory, ObjModel::PluginDirectory>},
    {"ObjModel::ApplicationTempDirectory",
     SweepDirectory<ObjModel::ApplicationTempDirectory, ObjModel::ApplicationTempDirectory>},
    {"PipeTerminal::Send and Flush", SweepTerminalSend},
};

TEST(RefusedAllocationCore, EachCallAnswersItsFailureOrSucceedsWhole) {
    // The two directory rows leave their own path in the process's settings, so the values found
    // here are kept and put back after the sweep.
    const Owned<KString> pluginDirectory(ObjModel::PluginDirectory());
    const Owned<KString> tempDirectory(ObjModel::ApplicationTempDirectory());
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        SweepBothShortages(row.sweep);
    }
    ObjModel::PluginDirectory(*pluginDirectory);
    ObjModel::ApplicationTempDirectory(*tempDirectory);
}

// The terminal's registrations are seen only by a running terminal: each is followed by a
// registration with memory to spare, which fires after it, so that its own firing is known.

std::atomic<int> commandsHeard = 0;
// Atomic because the terminal raises it from its callbacks while the test's thread polls it.
std::atomic<int> endsHeard = 0;

bool HearCommand(const KStringA&, const KStringA&) { return ++commandsHeard, true; }
bool HearEnd(const KStringA&, const KStringA&) { return ++endsHeard, true; }
// The timer's callbacks take their strings by non-const reference, so the command's callbacks
// cannot serve for both.
bool FireCommand(KStringA&, KStringA&) { return ++commandsHeard, true; }
bool FireEnd(KStringA&, KStringA&) { return ++endsHeard, true; }

void WaitForTheEnd() {
    // Waits for about ten seconds at most: 2000 rounds of 5 milliseconds. The ASSERT below leaves
    // just this function, so the caller goes on to stop the terminal.
    for (int i = 0; i < 2000 && endsHeard == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(endsHeard, 0) << "the terminal never ran";
}

void SweepRegistration(bool isTimer) {
    // The counters are shared by all runs of the sweep and must start from zero. The terminal of
    // the run before has been destroyed by then.
    commandsHeard = 0;
    endsHeard = 0;
    std::optional<PipeTerminal> terminal;
    WithPlentyOfMemory([&] {
        terminal.emplace(true);
        terminal->PID(getpid());
    });
    // The one step that meets the refusals. It returns no answer that is used here, so
    // std::bad_alloc is its only way to say that nothing was registered.
    const bool registered = Returns([&] {
        isTimer ? terminal->RegisterTimerCommand(FireCommand, 0)
                : terminal->RegisterCommandCallback("cmd", HearCommand);
    });
    WithPlentyOfMemory([&] {
        isTimer ? terminal->RegisterTimerCommand(FireEnd, 0)
                : terminal->RegisterCommandCallback("end", HearEnd);
        terminal->Start();
        ASSERT_TRUE(terminal->Connected());
        if (!isTimer) {
            TwoWayPipeBase client(false);
            client.PID(getpid());
            ASSERT_TRUE(client.PipeConnect(false));
            // "end:" follows "cmd:" in the same pipe, so once the end has been heard the command
            // has had its turn, and silence means that it was not registered.
            EXPECT_TRUE(client.Send("cmd:\f") && client.Send("end:\f"));
            WaitForTheEnd();
        } else {
            WaitForTheEnd();
        }
        terminal->Stop();
    });
    // Compared after Stop. It asks whether the command was heard and not how often, so repeated
    // firings of a timer do no harm.
    EXPECT_EQ(commandsHeard > 0, registered);
    terminal.reset();
}

TEST(RefusedAllocationCore, ATerminalRegistrationWithoutMemoryIsNotDroppedInSilence) {
    for (const bool isTimer : {false, true}) {
        SCOPED_TRACE(isTimer ? "RegisterTimerCommand" : "RegisterCommandCallback");
        SweepBothShortages([&] { SweepRegistration(isTimer); });
    }
}

}  // namespace
}  // namespace VEK::Objects
