#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "vek/ipc/TwoWayPipeBase.h"
#include "vek/platform/Descriptor.h"

namespace VEK::Objects {

/// Polls until the condition holds; false when it has not within a minute.
template <class Condition>
bool Eventually(Condition holds) {
    for (int i = 0; i < 60'000; ++i) {
        if (holds()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

/// An end whose names carry a process id, so that tests can run side by side.
template <class Base>
struct Numbered : Base {
    explicit Numbered(bool server, int pid = getpid()) : Base(server) { this->PID(pid); }

    bool AwaitServer() {
        return Eventually([this] { return this->PipeConnect(false) == Base::kConnected; });
    }
};

using End = Numbered<TwoWayPipeBase>;

/// A socket address and its size, which tells abstract addresses apart.
struct SocketAddress {
    sockaddr_un native = {.sun_family = AF_UNIX, .sun_path = {}};
    socklen_t size = sizeof native;

    const sockaddr* Native() const { return reinterpret_cast<const sockaddr*>(&native); }
};

inline SocketAddress FileAddress(const std::string& path) {
    SocketAddress address;
    path.copy(address.native.sun_path, sizeof address.native.sun_path - 1);
    return address;
}

inline SocketAddress AbstractAddress(const std::string& name) {
    SocketAddress address;
    const size_t size = name.copy(address.native.sun_path + 1, sizeof address.native.sun_path - 1);
    address.size = offsetof(sockaddr_un, sun_path) + 1 + size;
    return address;
}

/// The folder of a user's pipes.
inline std::string PipeFolder(uid_t user = geteuid()) { return "/tmp/vek-" + std::to_string(user); }

/// The socket file of a server's "In" or "Out" pipe.
inline std::string ServerSocket(const std::string& side, int pid = getpid(),
                                uid_t user = geteuid()) {
    const char* const direction = side == "In" ? "|read" : "|write";
    return PipeFolder(user) + R"(/\\.\pipe\TwoWayPipeBase.)" + side + '.' + std::to_string(pid) +
           direction;
}

/// A plain blocking socket at a server's "In" or "Out" pipe, which shares no code with the library.
class BareSocket {
public:
    explicit BareSocket(const std::string& side, int pid = getpid(), uid_t user = geteuid())
        : mAddress(FileAddress(ServerSocket(side, pid, user))) {}

    bool Connect() { return connect(mSocket.Number(), mAddress.Native(), mAddress.size) == 0; }

    bool Write(const std::string& bytes) {
        return send(mSocket.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               std::ssize(bytes);
    }

    /// Fewer bytes only when the other end has closed.
    std::string Read(size_t count) {
        std::string bytes(count, '\0');
        bytes.resize(
            std::max<ssize_t>(recv(mSocket.Number(), bytes.data(), count, MSG_WAITALL), 0));
        return bytes;
    }

private:
    Platform::Descriptor mSocket{socket(AF_UNIX, SOCK_STREAM, 0)};
    SocketAddress mAddress;
};

}  // namespace VEK::Objects
