#include "vek/ipc/PipeTerminal.h"

#include <new>
#include <string_view>

#include "vek/core/ObjModel.h"
#include "vek/platform/Clock.h"
#include "vek/strings/UniqueStringTable.h"

namespace VEK::Objects {
namespace {

constexpr char kSeparator = ':';
constexpr char kTerminator = '\f';
constexpr std::chrono::milliseconds kPeriod(500);

/// An exception that left a thread's function would end the process.
template <class Work>
void ReportingExceptions(Work&& work) {
    try {
        work();
    } catch (...) {
        ObjModel::Error(L"A pipe command ended with an exception.");
    }
}

bool Contains(std::string_view text, char c) { return text.find(c) != text.npos; }

}  // namespace

PipeTerminal::PipeTerminal(bool server) : TwoWayPipeBase(server), mServer(server) {}

PipeTerminal::~PipeTerminal() { Stop(); }

void PipeTerminal::RegisterCommandCallback(const KStringA& command, CommandCallback callback) {
    if (!callback) return;
    UStringA* const key = ObjModel::StringsA().Intern(command.Buffer());
    if (!key) throw std::bad_alloc();
    const int count = mCommands.Count();
    mCommands.Add(key, callback);
    if (mCommands.Count() == count) throw std::bad_alloc();
}

void PipeTerminal::RegisterTimerCommand(TimerCallback callback, int interval) {
    if (callback && !mTimerCommands.Add({.callback = callback, .interval = interval})) {
        throw std::bad_alloc();
    }
}

void PipeTerminal::Start() {
    if (mRunning || PipeConnect(mServer) == kFailed) return;
    try {
        StartThread();
    } catch (...) {
        Stop();
        throw;
    }
}

void PipeTerminal::StartThread() {
    mStop = false;
    mRunning = true;
    mReader = std::thread(&PipeTerminal::Run, this);
    mTimer = std::thread(&PipeTerminal::RunTimer, this);
}

void PipeTerminal::Stop() {
    {
        const std::lock_guard lock(mStopMutex);
        mStop = true;
    }
    mStopSignal.notify_all();
    CancelIO();
    CancelWrites();
    if (mReader.joinable()) mReader.join();
    if (mTimer.joinable()) mTimer.join();
    mRunning = false;
    ClosePipes();
}

void PipeTerminal::Send(const char* command, const char* payload) {
    const std::string_view name = command ? command : "";
    const std::string_view text = payload ? payload : "";
    if (Contains(name, kSeparator) || Contains(name, kTerminator) || Contains(text, kTerminator)) {
        ObjModel::Error(L"A pipe record has a colon in its command, or a form feed.");
        return;
    }
    Write({name, {&kSeparator, 1}, text, {&kTerminator, 1}});
}

void PipeTerminal::Send(const KStringA& command, const KStringA& payload) {
    Send(command.Buffer(), payload.Buffer());
}

void PipeTerminal::Run() {
    KStringA record;
    while (!mStop) {
        if (Read(record, kTerminator)) {
            if (!mStop) ReportingExceptions([&] { Dispatch(record); });
        } else if (const auto nextTry = Clock::now() + kPeriod; !WaitForPeer(kPeriod)) {
            SleepUnlessStopped(nextTry);
        }
    }
}

void PipeTerminal::Dispatch(const KStringA& record) const {
    // The search stops at a NUL, so a command that contains one matches nothing.
    const int separator = record.Find(kSeparator);
    if (separator < 0) return;
    const KStringA command = record.Left(separator);
    // Only looked up: interning would let a peer fill the table.
    const CommandCallback* const callback = mCommands.Find(ObjModel::StringsA()[command.Buffer()]);
    if (!callback) return;
    const KStringA payload = record.Mid(separator + 1);
    if (command.IsOK() && payload.IsOK()) (*callback)(command, payload);
}

void PipeTerminal::RunTimer() {
    while (!mStop) {
        const auto now = static_cast<std::uint32_t>(Platform::MillisecondsSinceLoad());
        for (TimerCommand& timer : mTimerCommands) {
            if (static_cast<std::int32_t>(now - timer.lastFiring) <= timer.interval) continue;
            ReportingExceptions([&] { Fire(timer); });
            timer.lastFiring = now;
        }
        SleepUnlessStopped(Clock::now() + kPeriod);
    }
}

void PipeTerminal::Fire(const TimerCommand& timer) {
    KStringA command;
    KStringA payload;
    timer.callback(command, payload);
    Send(command, payload);
}

void PipeTerminal::SleepUnlessStopped(Clock::time_point until) {
    std::unique_lock lock(mStopMutex);
    mStopSignal.wait_until(lock, until, [this] { return mStop.load(); });
}

}  // namespace VEK::Objects
