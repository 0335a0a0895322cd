#include "vek/platform/Pipe.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "vek/platform/Unicode.h"

namespace VEK::Platform {
namespace {

constexpr int kSocketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;
constexpr int kNoTimeout = -1;

/// FNV-1a, which gives the same value in every process.
u64 Hash(std::string_view bytes, u64 hash = 0xCBF29CE484222325) {
    for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001B3;
    return hash;
}

/// The abstract address of a name and a suffix. Its calls answer a new socket, or none.
class Address {
public:
    explicit Address(std::string_view name, std::string_view suffix = "") {
        char* out = mNative.sun_path + 1;
        constexpr size_t kRoom = sizeof mNative.sun_path - 1;
        if (name.size() + suffix.size() <= kRoom) {
            out = std::ranges::copy(name, out).out;
            out = std::ranges::copy(suffix, out).out;
        } else {
            const u64 hash = Hash(suffix, Hash(name));
            out = std::ranges::copy(name.substr(0, kRoom - sizeof hash), out).out;
            out = std::copy_n(reinterpret_cast<const char*>(&hash), sizeof hash, out);
        }
        mSize = offsetof(sockaddr_un, sun_path) + (out - mNative.sun_path);
    }

    Descriptor Bind(int type) const { return NewSocket(type, bind); }
    Descriptor Connect(int type) const { return NewSocket(type, connect); }

private:
    Descriptor NewSocket(int type, int (*attach)(int, const sockaddr*, socklen_t)) const {
        Descriptor result(socket(AF_UNIX, type | kSocketFlags, 0));
        const auto* const address = reinterpret_cast<const sockaddr*>(&mNative);
        if (!result || attach(result.Number(), address, mSize) != 0) return {};
        return result;
    }

    sockaddr_un mNative = {.sun_family = AF_UNIX, .sun_path = {}};
    socklen_t mSize = 0;
};

/// A stream socket has no direction, and trying one would use up its only connection. So the
/// creator also binds a datagram socket here, which anyone can try without consequence.
Address DirectionMark(const char* name, Pipe::Direction creator) {
    return Address(name, creator == Pipe::kRead ? "|read" : "|write");
}

bool IsSameUser(const Descriptor& connection) {
    ucred peer = {};
    socklen_t size = sizeof peer;
    return getsockopt(connection.Number(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == geteuid();
}

Descriptor Accept(const Descriptor& listener) {
    return Descriptor(accept4(listener.Number(), nullptr, nullptr, kSocketFlags));
}

}  // namespace

bool Pipe::Create(const wchar_t* name, Direction direction) {
    Close();
    const NativeName native(name);
    if (!native.Text() || !*name) return false;
    mListener = Address(native.Text()).Bind(SOCK_STREAM);
    if (mListener) mDirectionMark = DirectionMark(native.Text(), direction).Bind(SOCK_DGRAM);
    // A backlog of 0 lets exactly one caller wait.
    return FinishOpening(mDirectionMark && listen(mListener.Number(), 0) == 0);
}

bool Pipe::Open(const wchar_t* name, Direction direction) {
    Close();
    const NativeName native(name);
    if (!native.Text() || !*name) return false;
    if (DirectionMark(native.Text(), direction).Connect(SOCK_DGRAM)) return false;
    mConnection = Address(native.Text()).Connect(SOCK_STREAM);
    return FinishOpening(mConnection && IsSameUser(mConnection));
}

bool Pipe::FinishOpening(bool succeeded) {
    if (succeeded) mCancelEvent = Descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!IsOpen()) Close();
    return IsOpen();
}

void Pipe::Close() {
    mListener = {};
    mDirectionMark = {};
    mConnection = {};
    mCancelEvent = {};
    mCancelled = false;
}

bool Pipe::AcceptPeer() {
    if (mConnection) return true;
    if (!mListener) return false;
    Descriptor caller = Accept(mListener);
    if (!caller || !IsSameUser(caller)) return false;
    mConnection = std::move(caller);
    // The listener keeps the name but refuses callers, also one that has slipped in meanwhile.
    shutdown(mListener.Number(), SHUT_RDWR);
    Accept(mListener);
    return true;
}

bool Pipe::WaitForPeer(std::chrono::milliseconds timeout) {
    return mListener && !mConnection &&
           WaitUntilReady(mListener, kRead, static_cast<int>(timeout.count())) && AcceptPeer();
}

size_t Pipe::Read(std::span<char> buffer) {
    if (!AcceptPeer()) return 0;
    while (WaitUntilReady(mConnection, kRead, kNoTimeout)) {
        const ssize_t count = recv(mConnection.Number(), buffer.data(), buffer.size(), 0);
        if (count >= 0) return count;
        if (errno != EAGAIN) break;
    }
    return 0;
}

bool Pipe::Write(std::string_view bytes) {
    if (!AcceptPeer()) return false;
    while (!bytes.empty()) {
        const ssize_t count = send(mConnection.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count >= 0) {
            bytes.remove_prefix(count);
        } else if (errno != EAGAIN || !WaitUntilReady(mConnection, kWrite, kNoTimeout)) {
            shutdown(mConnection.Number(), SHUT_WR);
            return false;
        }
    }
    return true;
}

void Pipe::Cancel() {
    if (IsOpen() && !mCancelled.exchange(true)) eventfd_write(mCancelEvent.Number(), 1);
}

bool Pipe::WaitUntilReady(const Descriptor& socket, Direction direction, int timeout) const {
    const short wanted = direction == kRead ? POLLIN : POLLOUT;
    pollfd waits[] = {{socket.Number(), wanted, 0}, {mCancelEvent.Number(), POLLIN, 0}};
    return TEMP_FAILURE_RETRY(poll(waits, std::size(waits), timeout)) > 0 && !IsCancelled();
}

}  // namespace VEK::Platform
