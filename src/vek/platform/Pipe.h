#pragma once

#include <atomic>
#include <chrono>
#include <span>
#include <string_view>

#include "vek/platform/Descriptor.h"
#include "vek/platform/Types.h"

namespace VEK::Platform {

/// One end of a named, one-way byte channel between two processes of the same user.
///
/// It is a Unix stream socket whose abstract address is the name in UTF-8, so the name is free
/// again as soon as its creator closes it or dies. A name beyond the 107 bytes of an address ends
/// in a hash instead. A pipe takes one peer in its life. One thread at a time may use it; any other
/// may call `Cancel` and `IsOpen` while it stays open.
class VEK_API Pipe {
public:
    /// What this end does.
    enum Direction : int { kRead, kWrite };

    /// Takes the name, without waiting for a peer. False when the name is taken.
    bool Create(const wchar_t* name, Direction direction);

    /// False, at once, unless this user has created the name for the opposite direction and nobody
    /// else has opened it.
    bool Open(const wchar_t* name, Direction direction);

    void Close();
    bool IsOpen() const { return static_cast<bool>(mCancelEvent); }

    /// Whether the other end has been opened, even if it has been closed since. A caller of
    /// another user is turned away.
    bool AcceptPeer();

    /// Waits for the first peer. False when none came, and, without waiting, when it has come
    /// before or the pipe is cancelled.
    bool WaitForPeer(std::chrono::milliseconds timeout);

    /// Waits for at least one byte and answers how many it stored. 0 when there is no peer yet, the
    /// peer has gone, or the pipe is cancelled.
    size_t Read(std::span<char> buffer);

    /// Writes all the bytes, waiting for room. False when there is no peer yet, the peer has gone,
    /// or the wait is cancelled; nothing ever follows a write that was cut short.
    bool Write(std::string_view bytes);

    /// Ends the present wait and every later one, until the pipe is opened anew.
    void Cancel();
    bool IsCancelled() const { return mCancelled; }

private:
    bool FinishOpening(bool succeeded);
    bool WaitUntilReady(const Descriptor& socket, Direction direction, int timeout) const;

    Descriptor mListener;
    Descriptor mDirectionMark;
    Descriptor mConnection;
    Descriptor mCancelEvent;
    std::atomic<bool> mCancelled = false;
};

}  // namespace VEK::Platform
