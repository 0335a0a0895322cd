#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "vek/containers/ArrayList.h"
#include "vek/containers/HashMap.h"
#include "vek/ipc/TwoWayPipeBase.h"
#include "vek/strings/UString.h"

namespace VEK::Objects {

/// Exchanges records of the form "command:payload\f" with another process.
///
/// While it runs, a reader thread hands each record to the callback of its command, and a timer
/// thread asks the timer commands for records to send. Register both before `Start`. A callback may
/// send but must not call `Stop`; an exception that leaves it is reported, and the thread goes on.
class VEK_API PipeTerminal : public TwoWayPipeBase {
public:
    /// The results of both are ignored.
    using CommandCallback = bool (*)(const KStringA& command, const KStringA& payload);
    using TimerCallback = bool (*)(KStringA& command, KStringA& payload);

    /// Times are in milliseconds, counted from the loading of the library.
    struct TimerCommand {
        TimerCallback callback = nullptr;
        std::uint32_t lastFiring = 0;
        int interval = 0;
    };

    /// A server creates the pipes when there are none; a client only opens them.
    explicit PipeTerminal(bool server);
    ~PipeTerminal();

    /// The first registration of a command is the one that is called. Records of other commands,
    /// and records without a colon, are dropped without notice. Throws `std::bad_alloc`, with
    /// nothing registered, when there is no memory for the registration.
    void RegisterCommandCallback(const KStringA& command, CommandCallback callback);

    /// Every 500 ms, each command whose interval has passed fills in a record, which is then sent.
    /// Throws `std::bad_alloc`, with nothing registered, when there is no memory for it.
    void RegisterTimerCommand(TimerCallback callback, int interval);

    /// Connects and starts the threads. Does nothing when it runs already or cannot connect, and
    /// stays stopped when a thread cannot be created, which throws `std::system_error`.
    void Start();

    /// Waits for both threads to end and closes the pipes.
    void Stop();

    bool IsConnected() const { return mRunning && Connected(); }

    /// Sends one record, from any thread; null is the empty text. A colon in the command or a form
    /// feed in either part would forge a record, and is refused and reported.
    void Send(const char* command, const char* payload);
    void Send(const KStringA& command, const KStringA& payload);

private:
    using Clock = std::chrono::steady_clock;

    void StartThread();
    void Run();
    void RunTimer();
    void Dispatch(const KStringA& record) const;
    void Fire(const TimerCommand& timer);
    void SleepUnlessStopped(Clock::time_point until);

    _HashMap<CommandCallback, UStringA*> mCommands;
    _ArrayList<TimerCommand> mTimerCommands;
    bool mServer;

    std::atomic<bool> mRunning = false;
    std::atomic<bool> mStop = false;
    std::mutex mStopMutex;
    std::condition_variable mStopSignal;
    std::thread mReader;
    std::thread mTimer;
};

}  // namespace VEK::Objects
