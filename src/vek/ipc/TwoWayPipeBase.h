#pragma once

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <initializer_list>
#include <mutex>
#include <string_view>

#include "vek/memory/HeapOperators.h"
#include "vek/platform/Pipe.h"
#include "vek/strings/KString.h"

namespace VEK::Objects {

/// A two-way text channel to another process of the same user, over a pair of named pipes.
///
/// One thread may read while any others send or call `CancelIO`. Connect and disconnect while no
/// thread reads.
class VEK_API TwoWayPipeBase : public HeapOperators {
public:
    enum ConnectResult : int { kFailed = 0, kConnected = 1, kCreated = 2 };

    /// The server reads "\\.\pipe\TwoWayPipeBase.In." and writes "\\.\pipe\TwoWayPipeBase.Out.",
    /// and the client the reverse.
    explicit TwoWayPipeBase(bool server = false);
    TwoWayPipeBase(const wchar_t* readName, const wchar_t* writeName);

    /// A copy has its source's names and process id, and is not connected.
    TwoWayPipeBase(const TwoWayPipeBase& other);
    TwoWayPipeBase& operator=(const TwoWayPipeBase& other);

    /// The number that follows both names from the next connection on; -1, the default, is none.
    int PID() const { return mPid; }
    void PID(int pid) { mPid = pid; }

    /// Drops any present connection and opens the other side's pipes. Failing that, and if it may,
    /// it creates them, or else tries to open them once more a second later. The creator does not
    /// wait for the other side: until that comes, reading and sending answer false.
    ConnectResult PipeConnect(bool mayCreate);
    void PipeDisconnect() { ClosePipes(); }

    /// Whether this side holds both pipes, with or without a peer.
    bool Connected() const { return mReadPipe.IsOpen() && mWritePipe.IsOpen(); }

    /// Waits for the text up to the next `delimiter`, which is dropped. False, with what had come
    /// in `out`, when the pipe is closed, broken or cancelled; false too for a record that memory
    /// cannot hold, which is skipped whole.
    bool Read(KStringA& out, char delimiter);
    bool ReadLine(KStringA& out) { return Read(out, '\n'); }

    /// Send as `printf` formats, with "\r\n" for each line feed. The text leaves at once and in one
    /// piece, waiting for room if need be. False when it is empty or could not be written.
    [[gnu::format(printf, 2, 3)]] bool Send(const char* format, ...);

    /// A `Send` and a `Flush`, true only when both succeed.
    [[gnu::format(printf, 2, 3)]] bool SendFlush(const char* format, ...);

    /// False without a write pipe, and when the text of a `Send` since the last flush was lost.
    bool Flush();

    /// Ends a pending read and every later one, until the pipes are opened anew.
    void CancelIO() { mReadPipe.Cancel(); }

protected:
    /// Room for a full name and its terminator.
    static constexpr size_t kNameSize = 512;

    bool OpenPipes(bool create);
    void ClosePipes();
    bool makeReadPipe(const wchar_t* name);
    bool openReadPipe(const wchar_t* name);
    void closeReadPipe();

    /// The next byte, from 0 to 255, or -1.
    int getChar();

    /// A name that does not fit is left empty.
    void MakeNames(wchar_t* readName, size_t readSize, wchar_t* writeName, size_t writeSize) const;

    /// Sends the pieces joined, as `Send` sends its text; a text that is lost is reported by the
    /// next `Flush`.
    bool Write(std::initializer_list<std::string_view> pieces);

    /// Ends a send that waits for room, and every later one that would.
    void CancelWrites() { mWritePipe.Cancel(); }

    /// On the reading thread of the creator: true as soon as the other side comes.
    bool WaitForPeer(std::chrono::milliseconds timeout);

private:
    static constexpr int kNoPid = -1;
    static constexpr size_t kReadBufferSize = 4096;

    void MakeName(const KString& base, wchar_t* name, size_t size) const;
    bool WriteFormatted(const char* format, va_list arguments);
    bool WriteJoined(std::initializer_list<std::string_view> pieces);
    bool FillBuffer();

    KString mReadName;
    KString mWriteName;
    int mPid = kNoPid;

    Platform::Pipe mReadPipe;
    char mReadBuffer[kReadBufferSize] = {};
    std::string_view mUnread;

    std::mutex mWriteMutex;
    Platform::Pipe mWritePipe;
    std::atomic<bool> mLostText = false;
};

}  // namespace VEK::Objects
