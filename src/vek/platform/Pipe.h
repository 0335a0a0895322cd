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
/// It is a Unix stream socket, a file in the folder "/tmp/vek-<user id>" that only its user may
/// enter, so another user can neither reach a name nor take one. The socket's file name is the name
/// in UTF-8, with a few characters and each unit that is no text written as escapes, and the
/// creator's direction. A name too long for a socket keeps as many of its first bytes as fit, which
/// may end inside a character and so are not always UTF-8, then '#' and a hash of the whole name,
/// so that distinct names still give distinct files. The creator holds a lock on the name, so the
/// name is free again as soon as it closes it or dies; a copy of it that a fork made holds the lock
/// too, until it closes. The files' modes never depend on the umask, nor on those that a killed
/// creator left, and they carry the sticky bit, which tells cleaners of /tmp to leave them. A
/// folder at that place that is not the user's own, or that others may enter, is never used, and a
/// process whose user its namespace cannot name has no pipes. A pipe takes one peer in its life.
/// One thread at a time may use it; any other may call `Cancel` and `IsOpen` while it stays open.
class VEK_API Pipe {
public:
    /// What this end does.
    enum Direction : int { kRead, kWrite };

    Pipe() = default;
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe();

    /// Takes the name, without waiting for a peer. False when the name is taken.
    bool Create(const wchar_t* name, Direction direction);

    /// False, at once, unless this user has created the name for the opposite direction and nobody
    /// else has opened it.
    bool Open(const wchar_t* name, Direction direction);

    /// Also gives the name up, when this end created it in this process: a copy that a fork made
    /// only closes its descriptors. A process made without the fork handlers (a bare `clone`, say)
    /// whose process id equals its parent's is taken for its parent, so its `Close` gives up the
    /// name while the parent still uses it.
    void Close();
    bool IsOpen() const { return static_cast<bool>(mCancelEvent); }

    /// Whether the other end has been opened, even if it has been closed since. A caller of
    /// another user is turned away.
    bool AcceptPeer();

    /// Waits for the first peer, for the whole timeout or until `Cancel`; a negative timeout, like
    /// `milliseconds::max()`, waits without end. False when none came, and, without waiting, when
    /// it has come before or the pipe is cancelled.
    bool WaitForPeer(std::chrono::milliseconds timeout);

    /// Waits for at least one byte and answers how many it stored. 0 when there is no peer yet, the
    /// peer has gone, or the pipe is cancelled.
    size_t Read(std::span<char> buffer);

    /// Writes all the bytes, waiting for room. False when there is no peer yet, the peer has gone,
    /// or the wait is cancelled; nothing ever follows a write that was cut short.
    bool Write(std::string_view bytes);

    /// Ends the present wait and every later one, until the pipe is opened anew. A copy that a
    /// fork made shares the signal with the process that opened the pipe.
    void Cancel();
    bool IsCancelled() const { return mCancelled; }

    /// Whether this process opened the pipe; false when it is closed, and in a copy that a fork
    /// made.
    bool IsOpenedHere() const;

private:
    bool FinishOpening(bool succeeded);
    bool WaitUntilReady(const Descriptor& socket, Direction direction, int timeout) const;

    Descriptor mListener;
    Descriptor mNameLock;
    Descriptor mConnection;
    Descriptor mCancelEvent;
    std::atomic<bool> mCancelled = false;
    // The process that opened this end, as the low 24 bits of its count of forks, which grows by
    // one in the child of every fork: a copy that a fork made holds the same descriptors, but in a
    // process of another count, whatever its id. The bytes lie where padding was, so the class
    // keeps its size and layout.
    unsigned char mOpener[3] = {};
};

}  // namespace VEK::Platform
