#include "vek/ipc/TwoWayPipeBase.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "vek/memory/ProtocolAllocator.h"
#include "vek/memory/SmallBuffer.h"
#include "vek/os/Format.h"

namespace VEK::Objects {
namespace {

using Platform::Pipe;

constexpr const wchar_t* kInName = LR"(\\.\pipe\TwoWayPipeBase.In.)";
constexpr const wchar_t* kOutName = LR"(\\.\pipe\TwoWayPipeBase.Out.)";
constexpr std::chrono::milliseconds kRetryDelay(1000);

using SendBuffer = SmallBuffer<char, 512>;

/// Gathers a record that spans several reads. Out of memory, it swallows the rest, so that the
/// tail of one record is never taken for the next.
class RecordCollector {
public:
    void Append(std::string_view piece) try {
        if (mComplete) mText.append(piece);
    } catch (const std::bad_alloc&) {
        mComplete = false;
    }

    /// Stores what was gathered and the last piece; false when any of it was lost.
    bool Finish(std::string_view last, KStringA& out) try {
        if (!mText.empty()) {
            Append(last);
            last = mText;
        }
        out = mComplete && !last.empty() ? KStringA(last.data(), last.size()) : KStringA();
        return mComplete && out.IsOK();
    } catch (const std::bad_alloc&) {
        out.Empty();
        return false;
    }

private:
    std::basic_string<char, std::char_traits<char>, ProtocolAllocator<char>> mText;
    bool mComplete = true;
};

}  // namespace

TwoWayPipeBase::TwoWayPipeBase(bool server)
    : TwoWayPipeBase(server ? kInName : kOutName, server ? kOutName : kInName) {}

TwoWayPipeBase::TwoWayPipeBase(const wchar_t* readName, const wchar_t* writeName)
    : mReadName(readName), mWriteName(writeName) {}

TwoWayPipeBase::TwoWayPipeBase(const TwoWayPipeBase& other)
    : mReadName(other.mReadName), mWriteName(other.mWriteName), mPid(other.mPid) {}

TwoWayPipeBase& TwoWayPipeBase::operator=(const TwoWayPipeBase& other) {
    if (this == &other) return *this;
    ClosePipes();
    mReadName = other.mReadName;
    mWriteName = other.mWriteName;
    mPid = other.mPid;
    return *this;
}

TwoWayPipeBase::ConnectResult TwoWayPipeBase::PipeConnect(bool mayCreate) {
    if (OpenPipes(false)) return kConnected;
    if (!mayCreate) return kFailed;
    if (OpenPipes(true)) return kCreated;
    // The other side may have been creating them at the same moment.
    std::this_thread::sleep_for(kRetryDelay);
    return OpenPipes(false) ? kConnected : kFailed;
}

bool TwoWayPipeBase::OpenPipes(bool create) {
    ClosePipes();
    wchar_t readName[kNameSize];
    wchar_t writeName[kNameSize];
    MakeNames(readName, kNameSize, writeName, kNameSize);

    const std::lock_guard lock(mWriteMutex);
    const bool opened = create
                            ? mWritePipe.Create(writeName, Pipe::kWrite) && makeReadPipe(readName)
                            : mWritePipe.Open(writeName, Pipe::kWrite) && openReadPipe(readName);
    if (!opened) mWritePipe.Close();
    return opened;
}

void TwoWayPipeBase::ClosePipes() {
    closeReadPipe();
    // A copy that a fork made would signal the cancel event that it shares with the creator.
    if (mWritePipe.IsOpenedHere()) CancelWrites();
    const std::lock_guard lock(mWriteMutex);
    mWritePipe.Close();
    mLostText = false;
}

bool TwoWayPipeBase::makeReadPipe(const wchar_t* name) {
    return mReadPipe.Create(name, Pipe::kRead);
}

bool TwoWayPipeBase::openReadPipe(const wchar_t* name) { return mReadPipe.Open(name, Pipe::kRead); }

void TwoWayPipeBase::closeReadPipe() {
    mReadPipe.Close();
    mUnread = {};
}

void TwoWayPipeBase::MakeNames(wchar_t* readName, size_t readSize, wchar_t* writeName,
                               size_t writeSize) const {
    MakeName(mReadName, readName, readSize);
    MakeName(mWriteName, writeName, writeSize);
}

void TwoWayPipeBase::MakeName(const KString& base, wchar_t* name, size_t size) const {
    const bool numbered = mPid != kNoPid && !base.IsEmpty();
    OS::swprintf_s(name, size, numbered ? L"%s%u" : L"%s", base.Buffer(), mPid);
}

bool TwoWayPipeBase::WaitForPeer(std::chrono::milliseconds timeout) {
    // A caller of another user must not keep the write pipe's only place until the next send.
    if (const std::unique_lock lock{mWriteMutex, std::try_to_lock}) mWritePipe.AcceptPeer();
    return mReadPipe.WaitForPeer(timeout);
}

bool TwoWayPipeBase::FillBuffer() {
    if (mReadPipe.IsCancelled()) return false;
    if (mUnread.empty()) mUnread = {mReadBuffer, mReadPipe.Read(mReadBuffer)};
    return !mUnread.empty();
}

int TwoWayPipeBase::getChar() {
    if (!FillBuffer()) return -1;
    const auto byte = static_cast<unsigned char>(mUnread.front());
    mUnread.remove_prefix(1);
    return byte;
}

bool TwoWayPipeBase::Read(KStringA& out, char delimiter) {
    RecordCollector record;
    while (FillBuffer()) {
        const size_t end = mUnread.find(delimiter);
        if (end != mUnread.npos) {
            const std::string_view last = mUnread.substr(0, end);
            mUnread.remove_prefix(end + 1);
            return record.Finish(last, out);
        }
        record.Append(std::exchange(mUnread, {}));
    }
    record.Finish({}, out);
    return false;
}

bool TwoWayPipeBase::Send(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool sent = WriteFormatted(format, arguments);
    va_end(arguments);
    return sent;
}

bool TwoWayPipeBase::SendFlush(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool sent = WriteFormatted(format, arguments);
    va_end(arguments);
    // Flushed whether or not the text went out, so that a loss is reported only once.
    return Flush() && sent;
}

bool TwoWayPipeBase::Flush() {
    const std::lock_guard lock(mWriteMutex);
    return !mLostText.exchange(false) && mWritePipe.IsOpen();
}

bool TwoWayPipeBase::WriteFormatted(const char* format, va_list arguments) {
    if (!format) return false;
    va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    if (length <= 0) return false;

    bool sent = false;
    try {
        SendBuffer text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.Data(), text.Count(), format, arguments);
        sent = text && Write({{text.Data(), text.Count() - 1}});
    } catch (const std::bad_alloc&) {
        // Counts as any other lost text.
    }
    if (!sent) mLostText = true;
    return sent;
}

bool TwoWayPipeBase::Write(std::initializer_list<std::string_view> pieces) {
    // A text that does not leave is lost, whoever sent it, until a flush tells of it.
    const bool sent = WriteJoined(pieces);
    if (!sent) mLostText = true;
    return sent;
}

bool TwoWayPipeBase::WriteJoined(std::initializer_list<std::string_view> pieces) try {
    size_t size = 0;
    for (const std::string_view piece : pieces) {
        size += piece.size() + std::ranges::count(piece, '\n');
    }
    SendBuffer bytes(size, SendBuffer::ForOverwrite());
    if (!bytes) return false;

    char* out = bytes.Data();
    for (const std::string_view piece : pieces) {
        for (const char c : piece) {
            if (c == '\n') *out++ = '\r';
            *out++ = c;
        }
    }
    const std::lock_guard lock(mWriteMutex);
    return mWritePipe.Write({bytes.Data(), size});
} catch (const std::bad_alloc&) {
    return false;
}

}  // namespace VEK::Objects
