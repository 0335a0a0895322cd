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

/// A plain blocking socket at the "In" or the "Out" name, which shares no code with the library.
class BareSocket {
public:
    explicit BareSocket(const std::string& side, int pid = getpid()) {
        const std::string name = R"(\\.\pipe\TwoWayPipeBase.)" + side + '.' + std::to_string(pid);
        mSize = offsetof(sockaddr_un, sun_path) + 1 + name.copy(mAddress.sun_path + 1, 100);
    }

    bool Connect() { return connect(mSocket.Number(), Address(), mSize) == 0; }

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
    const sockaddr* Address() const { return reinterpret_cast<const sockaddr*>(&mAddress); }

    Platform::Descriptor mSocket{socket(AF_UNIX, SOCK_STREAM, 0)};
    sockaddr_un mAddress = {.sun_family = AF_UNIX, .sun_path = {}};
    socklen_t mSize = 0;
};

}  // namespace VEK::Objects
