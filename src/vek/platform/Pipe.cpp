#include "vek/platform/Pipe.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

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

    /// The address as the system reports it, with the leading NUL of an abstract one.
    std::string_view Bytes() const {
        return {mNative.sun_path, mSize - offsetof(sockaddr_un, sun_path)};
    }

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

/// The user in the record of one socket, when its address is the given one.
std::optional<uid_t> OwnerIfAt(const nlmsghdr& message, std::string_view address) {
    const auto* attribute = reinterpret_cast<const rtattr*>(
        static_cast<const char*>(NLMSG_DATA(&message)) + NLMSG_ALIGN(sizeof(unix_diag_msg)));
    auto size = static_cast<unsigned>(message.nlmsg_len - NLMSG_LENGTH(sizeof(unix_diag_msg)));
    bool atAddress = false;
    std::optional<uid_t> owner;
    for (; RTA_OK(attribute, size); attribute = RTA_NEXT(attribute, size)) {
        const std::string_view value(static_cast<const char*>(RTA_DATA(attribute)),
                                     RTA_PAYLOAD(attribute));
        if (attribute->rta_type == UNIX_DIAG_NAME) atAddress = value == address;
        if (attribute->rta_type == UNIX_DIAG_UID && value.size() == sizeof(uid_t)) {
            owner.emplace();
            std::memcpy(&*owner, value.data(), sizeof(uid_t));
        }
    }
    return atAddress ? owner : std::nullopt;
}

/// The user that owns the stream socket listening at an address, if the system tells. Asking
/// takes no place in its queue, as a connection to learn the same would until it is accepted.
std::optional<uid_t> ListenerOwner(const Address& address) {
    const Descriptor diagnosis(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } query = {};
    query.header = {.nlmsg_len = sizeof query,
                    .nlmsg_type = SOCK_DIAG_BY_FAMILY,
                    .nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP,
                    .nlmsg_seq = 0,
                    .nlmsg_pid = 0};
    query.request.sdiag_family = AF_UNIX;
    query.request.udiag_states = 1U << TCP_LISTEN;
    query.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
    if (!diagnosis || send(diagnosis.Number(), &query, sizeof query, 0) != sizeof query) return {};

    alignas(nlmsghdr) char reply[8192];
    for (;;) {
        const ssize_t received = recv(diagnosis.Number(), reply, sizeof reply, 0);
        if (received <= 0) return {};
        auto size = static_cast<unsigned>(received);
        for (auto* message = reinterpret_cast<const nlmsghdr*>(reply); NLMSG_OK(message, size);
             message = NLMSG_NEXT(message, size)) {
            if (message->nlmsg_type != SOCK_DIAG_BY_FAMILY) return {};  // done, or an error
            if (const auto owner = OwnerIfAt(*message, address.Bytes())) return owner;
        }
    }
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
    const Address address(native.Text());
    // The creator's queue holds one caller, and even a caller that gave up keeps that place until
    // the creator next reads or writes. So a creator of another user is refused before calling,
    // when the system tells who it is; the peer's own credentials are checked either way.
    if (const auto owner = ListenerOwner(address); owner && *owner != geteuid()) return false;
    mConnection = address.Connect(SOCK_STREAM);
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
